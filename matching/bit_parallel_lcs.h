#ifndef PELKOR_MATCHING_BIT_PARALLEL_LCS_H_
#define PELKOR_MATCHING_BIT_PARALLEL_LCS_H_

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// Length of the longest common subsequence of one text against many others, by Hyyrö's
// bit-parallel recurrence: one pass over the other text, one machine word per 64 characters of
// the first. It bounds the gestalt match count from above, since matching blocks form a common
// subsequence.
class BitParallelLcs {
 public:
  void set_first(std::string_view a);

  // The length for `b` when it is at least `wanted`. Otherwise some upper bound of it below
  // `wanted`: the pass over `b` stops as soon as even the rest of `b` could not reach it.
  size_t length_with(std::string_view b, size_t wanted = 0);

  // The lengths for eight texts at once, for a first text of at most 64 characters. Each step of
  // the recurrence waits on the step before it; eight texts side by side keep the processor's
  // arithmetic units busy (half again as fast as four, measured).
  static constexpr size_t kSideBySide = 8;
  bool fits_side_by_side() const { return words_ <= 1; }
  void lengths_with(const std::string_view (&b)[kSideBySide], size_t (&lengths)[kSideBySide]) const;

 private:
  size_t length_with_words(std::string_view b, size_t wanted);
  size_t length_in(const uint64_t* v) const;

  size_t a_size_ = 0;
  size_t words_ = 0;
  // The positions in `a` of each byte value: bit k of match_masks_[byte * words_ + w] is set
  // when a[64 * w + k] is that byte.
  std::vector<uint64_t> match_masks_;
  std::vector<uint64_t> v_;
};

#endif  // PELKOR_MATCHING_BIT_PARALLEL_LCS_H_
