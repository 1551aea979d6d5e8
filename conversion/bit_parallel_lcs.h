#ifndef PELKOR_CONVERSION_BIT_PARALLEL_LCS_H_
#define PELKOR_CONVERSION_BIT_PARALLEL_LCS_H_

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "conversion/folded_alphabet.h"

// Length of the longest common subsequence of one folded text against many others, by Hyyrö's
// bit-parallel recurrence: one pass over the other text, one machine word per 64 characters of
// the first. It bounds the gestalt match count from above, since matching blocks form a common
// subsequence.
class BitParallelLcs {
 public:
  void set_first(std::string_view a);
  size_t length_with(std::string_view b);

 private:
  size_t a_size_ = 0;
  size_t words_ = 0;
  // match_masks_[c * words_ + w]: bit k set when a[64 * w + k] is character c.
  std::vector<uint64_t> match_masks_;
  std::vector<uint64_t> v_;
};

#endif  // PELKOR_CONVERSION_BIT_PARALLEL_LCS_H_
