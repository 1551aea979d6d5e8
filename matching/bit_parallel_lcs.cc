#include "matching/bit_parallel_lcs.h"

#include <algorithm>
#include <iterator>

namespace {

uint64_t low_bits(size_t count) { return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1; }

// How many characters of b pass between looks at whether the rest can still reach the wanted
// length; a look costs a population count per word.
constexpr size_t kCheckEvery = 8;

// The number of set bits, by halves, quarters and so on: the portable build has no instruction
// for it, and a library call per text would cost more than the count.
size_t ones(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555);
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<size_t>((x * 0x0101010101010101) >> 56);
}

}  // namespace

void BitParallelLcs::set_first(std::string_view a) {
  a_size_ = a.size();
  words_ = (a.size() + 63) / 64;
  match_masks_.assign(256 * words_, 0);
  for (size_t k = 0; k < a.size(); ++k) {
    match_masks_[static_cast<unsigned char>(a[k]) * words_ + k / 64] |= uint64_t{1} << (k % 64);
  }
  v_.resize(words_);
}

// V' = (V + U) | (V - U) with U = V & PM[c]; U lies within V, so V - U = V & ~PM[c]. The
// common subsequence has one element per zero bit of V among a's positions, and each further
// character of b adds at most one.

size_t BitParallelLcs::length_with(std::string_view b, size_t wanted) {
  if (words_ == 0) return 0;
  return length_with_words(b, wanted);
}

void BitParallelLcs::lengths_with(const std::string_view (&b)[kSideBySide],
                                  size_t (&lengths)[kSideBySide]) const {
  if (words_ == 0) {
    std::fill(std::begin(lengths), std::end(lengths), 0);
    return;
  }
  const uint64_t* masks = match_masks_.data();
  const unsigned char* text[kSideBySide];
  size_t common = b[0].size();
  for (size_t k = 0; k < kSideBySide; ++k) {
    text[k] = reinterpret_cast<const unsigned char*>(b[k].data());
    common = std::min(common, b[k].size());
  }
  uint64_t v[kSideBySide];
  std::fill(std::begin(v), std::end(v), ~uint64_t{0});
  for (size_t j = 0; j < common; ++j) {
    for (size_t k = 0; k < kSideBySide; ++k) {
      uint64_t matched = v[k] & masks[text[k][j]];
      v[k] = (v[k] + matched) | (v[k] - matched);
    }
  }
  const uint64_t a_bits = low_bits(a_size_);
  for (size_t k = 0; k < kSideBySide; ++k) {
    for (size_t j = common; j < b[k].size(); ++j) {
      uint64_t matched = v[k] & masks[text[k][j]];
      v[k] = (v[k] + matched) | (v[k] - matched);
    }
    lengths[k] = a_size_ - ones(v[k] & a_bits);
  }
}

size_t BitParallelLcs::length_in(const uint64_t* v) const {
  size_t set = 0;
  for (size_t w = 0; w + 1 < words_; ++w) set += ones(v[w]);
  set += ones(v[words_ - 1] & low_bits(a_size_ - 64 * (words_ - 1)));
  return a_size_ - set;
}

size_t BitParallelLcs::length_with_words(std::string_view b, size_t wanted) {
  std::fill(v_.begin(), v_.end(), ~uint64_t{0});
  for (size_t j = 0; j < b.size(); ++j) {
    const uint64_t* masks = match_masks_.data() + static_cast<unsigned char>(b[j]) * words_;
    // Only the addition carries from word to word.
    uint64_t carry = 0;
    for (size_t w = 0; w < words_; ++w) {
      uint64_t v = v_[w];
      uint64_t sum = v + (v & masks[w]);
      uint64_t carry_out = sum < v;
      uint64_t with_carry = sum + carry;
      carry_out |= with_carry < sum;
      v_[w] = with_carry | (v & ~masks[w]);
      carry = carry_out;
    }
    if ((j + 1) % kCheckEvery == 0) {
      size_t at_most = length_in(v_.data()) + b.size() - j - 1;
      if (at_most < wanted) return at_most;
    }
  }
  return length_in(v_.data());
}
