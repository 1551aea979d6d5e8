#ifndef PELKOR_MATCHING_FOLDED_ALPHABET_H_
#define PELKOR_MATCHING_FOLDED_ALPHABET_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Folded texts hold only a-z, 0-9 and the space: 37 characters, so a set of them fits in one
// 64-bit word and their counts in a short array.
inline constexpr size_t kFoldedAlphabetSize = 37;

namespace folded_alphabet_detail {
constexpr std::array<uint8_t, 256> make_index_table() {
  std::array<uint8_t, 256> table{};
  for (size_t byte = 0; byte < 256; ++byte) {
    if (byte >= 'a' && byte <= 'z') table[byte] = static_cast<uint8_t>(byte - 'a');
    else if (byte >= '0' && byte <= '9') table[byte] = static_cast<uint8_t>(26 + byte - '0');
    else table[byte] = 36;  // the space; folding lets nothing else through
  }
  return table;
}
inline constexpr std::array<uint8_t, 256> kIndexTable = make_index_table();
}  // namespace folded_alphabet_detail

inline size_t folded_index(char c) {
  return folded_alphabet_detail::kIndexTable[static_cast<unsigned char>(c)];
}

// The characters present in a folded text, one bit each.
inline uint64_t folded_character_set(std::string_view folded) {
  uint64_t set = 0;
  for (char c : folded) set |= uint64_t{1} << folded_index(c);
  return set;
}

// How often each character occurs, saturated at 32767. Short lanes padded to 40 let the compiler
// take the minimum of many counts at once.
using FoldedCounts = std::array<int16_t, 40>;

inline FoldedCounts folded_counts(std::string_view folded) {
  FoldedCounts counts{};
  for (char c : folded) {
    int16_t& count = counts[folded_index(c)];
    if (count < INT16_MAX) ++count;
  }
  return counts;
}

// Q: how many characters two texts could pair at most, each character used as often as both
// texts hold it. Saturated counts can only make it low when both texts exceed 32767
// characters; then the shorter length stands in for it.
inline size_t shared_characters(const FoldedCounts& a, size_t a_size, const FoldedCounts& b,
                                size_t b_size) {
  if (a_size > INT16_MAX && b_size > INT16_MAX) return a_size < b_size ? a_size : b_size;
  int shared = 0;
  for (size_t c = 0; c < a.size(); ++c) shared += a[c] < b[c] ? a[c] : b[c];
  return static_cast<size_t>(shared);
}

#endif  // PELKOR_MATCHING_FOLDED_ALPHABET_H_
