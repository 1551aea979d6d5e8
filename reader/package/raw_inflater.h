#ifndef PELKOR_READER_PACKAGE_RAW_INFLATER_H_
#define PELKOR_READER_PACKAGE_RAW_INFLATER_H_

#include <cstddef>
#include <cstdint>
#include <memory>

// Inflates a raw deflate stream (a zip entry's data as stored) with ISA-L, which does it two to
// three times as fast as zlib, and keeps the CRC-32 of what came out as it goes.
class RawInflater {
 public:
  RawInflater();
  ~RawInflater();
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;

  // The next piece of the stored stream. Must only be given once the last piece is used up.
  void give(const uint8_t* data, size_t size);
  bool needs_input() const { return pending_input() == 0; }
  size_t pending_input() const;

  // Fills `out` with up to `capacity` bytes and says how many. False when the stream is damaged.
  bool take(uint8_t* out, size_t capacity, size_t& produced);

  // The stream's final block has been inflated and all of it taken; what follows is no concern.
  bool finished() const;

  uint32_t crc() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

#endif  // PELKOR_READER_PACKAGE_RAW_INFLATER_H_
