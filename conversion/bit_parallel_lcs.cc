#include "conversion/bit_parallel_lcs.h"

#include <algorithm>
#include <bit>

void BitParallelLcs::set_first(std::string_view a) {
  a_size_ = a.size();
  words_ = (a.size() + 63) / 64;
  match_masks_.assign(kFoldedAlphabetSize * words_, 0);
  for (size_t k = 0; k < a.size(); ++k) {
    match_masks_[folded_index(a[k]) * words_ + k / 64] |= uint64_t{1} << (k % 64);
  }
  v_.resize(words_);
}

size_t BitParallelLcs::length_with(std::string_view b) {
  if (words_ == 0) return 0;
  std::fill(v_.begin(), v_.end(), ~uint64_t{0});
  for (char c : b) {
    const uint64_t* masks = match_masks_.data() + folded_index(c) * words_;
    // V' = (V + U) | (V - U) with U = V & PM[c]; U lies within V, so V - U = V & ~PM[c] and
    // only the addition carries from word to word.
    uint64_t carry = 0;
    for (size_t w = 0; w < words_; ++w) {
      uint64_t v = v_[w];
      uint64_t u = v & masks[w];
      uint64_t sum = v + u;
      uint64_t carry_out = sum < v;
      uint64_t with_carry = sum + carry;
      carry_out |= with_carry < sum;
      v_[w] = with_carry | (v & ~masks[w]);
      carry = carry_out;
    }
  }
  // The common subsequence has one element per zero bit of V among a's positions.
  size_t ones = 0;
  for (size_t w = 0; w + 1 < words_; ++w) ones += static_cast<size_t>(std::popcount(v_[w]));
  size_t tail_bits = a_size_ - 64 * (words_ - 1);
  uint64_t tail_mask = tail_bits == 64 ? ~uint64_t{0} : (uint64_t{1} << tail_bits) - 1;
  ones += static_cast<size_t>(std::popcount(v_[words_ - 1] & tail_mask));
  return a_size_ - ones;
}
