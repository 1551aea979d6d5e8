#ifndef PELKOR_MATCHING_FOLDED_NAMES_H_
#define PELKOR_MATCHING_FOLDED_NAMES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "matching/folded_alphabet.h"

// The folded stems of a folder's entry names, in listing order, with what the matcher's quick
// tests need of each.
//
// Besides listing order, the ratio stage reads the names by length: a name far longer or shorter
// than a title cannot come close to it, so the names of one range of lengths are what a title
// looks at first, and often all it looks at. "Rank" below is a name's place in that order
// (shortest first, listing order among equal lengths).
struct FoldedNames {
  explicit FoldedNames(const std::vector<std::string>& file_list);

  size_t size() const { return stems.size(); }

  // The stem of the name at `rank`, from one buffer that holds all stems in rank order: the ratio
  // stage reads many names of neighbouring ranks, which then share cache lines.
  std::string_view stem_at_rank(size_t rank) const {
    return std::string_view(packed_stems).substr(packed_starts[rank], lengths_by_rank[rank]);
  }

  // The first rank whose stem is at least `length` long.
  size_t first_rank_of_length(size_t length) const;

  // Listing order.
  std::vector<std::string> stems;
  std::vector<size_t> lengths;
  std::vector<uint64_t> character_sets;

  // Rank order.
  std::vector<uint32_t> index_at_rank;    // the name's place in the listing
  std::vector<uint32_t> lengths_by_rank;
  std::vector<uint32_t> run_ends;  // the first rank after the names as long as this one
  // How often each character occurs, by character and saturated at 255:
  // column_counts[c * size() + rank]. A title's bound on many names then reads only the columns
  // of the characters the title holds, a run of neighbouring bytes each.
  std::vector<uint8_t> column_counts;
  std::string packed_stems;
  std::vector<size_t> packed_starts;
};

#endif  // PELKOR_MATCHING_FOLDED_NAMES_H_
