#ifndef PELKOR_CONVERSION_FOLDED_NAMES_H_
#define PELKOR_CONVERSION_FOLDED_NAMES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/folded_alphabet.h"

// The folded stems of a folder's entry names, in listing order, with what the matcher's quick
// tests need of each: the set of its characters and how often each occurs.
struct FoldedNames {
  explicit FoldedNames(const std::vector<std::string>& file_list);

  size_t size() const { return stems.size(); }

  // The stem at `index` in one buffer that holds all stems in listing order: the ratio stage
  // reads many of them, and neighbours in the list then share cache lines.
  std::string_view packed_stem(size_t index) const {
    return std::string_view(packed_stems).substr(packed_starts[index], lengths[index]);
  }

  std::vector<std::string> stems;
  // Beside the stems, so that a pass of quick tests over all names reads little memory.
  std::vector<size_t> lengths;
  std::vector<uint64_t> character_sets;
  std::vector<FoldedCounts> counts;
  // The same counts by character, saturated at 255: column_counts[c * size() + index]. A title's
  // bound on every name then reads only the columns of the characters the title holds.
  std::vector<uint8_t> column_counts;
  std::string packed_stems;
  std::vector<size_t> packed_starts;
};

#endif  // PELKOR_CONVERSION_FOLDED_NAMES_H_
