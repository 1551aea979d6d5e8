#include "reader/package/raw_inflater.h"

#include <isa-l/igzip_lib.h>

// The state holds 64 KiB of history and tables; it lives on the heap, not on the caller's stack.
struct RawInflater::State {
  inflate_state inflate;
};

RawInflater::RawInflater() : state_(std::make_unique<State>()) {
  isal_inflate_init(&state_->inflate);
  // Raw deflate as a zip stores it, with the gzip CRC (the one zip uses) kept of the output and
  // no header or trailer read.
  state_->inflate.crc_flag = ISAL_GZIP_NO_HDR;
}

RawInflater::~RawInflater() = default;

void RawInflater::give(const uint8_t* data, size_t size) {
  state_->inflate.next_in = const_cast<uint8_t*>(data);
  state_->inflate.avail_in = static_cast<uint32_t>(size);
}

size_t RawInflater::pending_input() const { return state_->inflate.avail_in; }

bool RawInflater::take(uint8_t* out, size_t capacity, size_t& produced) {
  inflate_state& s = state_->inflate;
  s.next_out = out;
  s.avail_out = static_cast<uint32_t>(capacity);
  int status = isal_inflate(&s);
  produced = capacity - s.avail_out;
  return status == ISAL_DECOMP_OK || status == ISAL_END_INPUT || status == ISAL_OUT_OVERFLOW;
}

bool RawInflater::finished() const { return state_->inflate.block_state == ISAL_BLOCK_FINISH; }

uint32_t RawInflater::crc() const { return state_->inflate.crc; }
