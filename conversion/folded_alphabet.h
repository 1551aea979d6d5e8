#ifndef PELKOR_CONVERSION_FOLDED_ALPHABET_H_
#define PELKOR_CONVERSION_FOLDED_ALPHABET_H_

#include <array>
#include <cstdint>
#include <string_view>

// Folded texts hold only a-z, 0-9 and the space: 37 characters, so a set of them fits in one
// 64-bit word and their counts in a short array.
inline constexpr size_t kFoldedAlphabetSize = 37;

inline size_t folded_index(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<size_t>(c - 'a');
  if (c >= '0' && c <= '9') return 26 + static_cast<size_t>(c - '0');
  return 36;  // the space; folding lets nothing else through
}

using FoldedCounts = std::array<uint32_t, kFoldedAlphabetSize>;

// The characters present in a folded text, one bit each.
inline uint64_t folded_character_set(std::string_view folded) {
  uint64_t set = 0;
  for (char c : folded) set |= uint64_t{1} << folded_index(c);
  return set;
}

inline FoldedCounts folded_counts(std::string_view folded) {
  FoldedCounts counts{};
  for (char c : folded) ++counts[folded_index(c)];
  return counts;
}

#endif  // PELKOR_CONVERSION_FOLDED_ALPHABET_H_
