#include "conversion/bit_parallel_lcs.h"

#include <algorithm>
#include <bit>

namespace {

uint64_t low_bits(size_t count) { return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1; }

// How many characters of b pass between looks at whether the rest can still reach the wanted
// length; a look costs a population count per word.
constexpr size_t kCheckEvery = 8;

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

size_t BitParallelLcs::length_with(std::string_view b, size_t wanted) {
  if (words_ == 0) return 0;
  if (words_ == 1) return length_with_one_word(b, wanted);
  return length_with_many_words(b, wanted);
}

// V' = (V + U) | (V - U) with U = V & PM[c]. U lies within V, so V - U = V & ~PM[c].
// The common subsequence has one element per zero bit of V among a's positions; each further
// character of b adds at most one.

size_t BitParallelLcs::length_with_one_word(std::string_view b, size_t wanted) const {
  const uint64_t* masks = match_masks_.data();
  const auto* text = reinterpret_cast<const unsigned char*>(b.data());
  const size_t size = b.size();
  uint64_t v = ~uint64_t{0};
  const uint64_t a_bits = low_bits(a_size_);
  auto step = [&](unsigned char c) {
    uint64_t mask = masks[c];
    v = (v + (v & mask)) | (v & ~mask);
  };
  // Whole groups first, so that the look at the rest needs no test per character.
  size_t j = 0;
  for (; size - j >= kCheckEvery; j += kCheckEvery) {
    for (size_t k = 0; k < kCheckEvery; ++k) step(text[j + k]);
    size_t at_most = a_size_ - static_cast<size_t>(std::popcount(v & a_bits)) + size - j -
                     kCheckEvery;
    if (at_most < wanted) return at_most;
  }
  for (; j < size; ++j) step(text[j]);
  return a_size_ - static_cast<size_t>(std::popcount(v & a_bits));
}

size_t BitParallelLcs::length_in(const uint64_t* v) const {
  size_t ones = 0;
  for (size_t w = 0; w + 1 < words_; ++w) ones += static_cast<size_t>(std::popcount(v[w]));
  ones += static_cast<size_t>(std::popcount(v[words_ - 1] & low_bits(a_size_ - 64 * (words_ - 1))));
  return a_size_ - ones;
}

size_t BitParallelLcs::length_with_many_words(std::string_view b, size_t wanted) {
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
