#ifndef PELKOR_MATCHING_CONTAINMENT_INDEX_H_
#define PELKOR_MATCHING_CONTAINMENT_INDEX_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "matching/cover_matcher.h"
#include "matching/folded_names.h"

// Finds the first name, in listing order, whose folded stem lies in a folded title or holds it,
// looking only at names that share a run of three characters with the title.
//
// Every three-character run of a text recurs in any text that holds it. So a stem that holds the
// title is among the stems holding the title's rarest run, and a stem that lies in the title has
// its own rarest run among the title's runs: each stem is filed under that one run. Stems and
// titles of fewer than three characters have no run and are tried one by one. An empty stem
// lies in no title: it would lie in every one.
class ContainmentIndex {
 public:
  // Keeps a reference to `names`, which must outlive the index.
  explicit ContainmentIndex(const FoldedNames& names);

  std::optional<CoverMatch> first_containing(std::string_view folded_title) const;

 private:
  // Entries [offsets[g], offsets[g + 1]) of `entries` for each run code g, ascending.
  struct Lists {
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> entries;
    size_t size(uint32_t code) const { return offsets[code + 1] - offsets[code]; }
  };

  std::optional<CoverMatch> by_scanning(std::string_view title, uint64_t title_set) const;
  size_t first_stem_in_title(std::string_view title, uint64_t title_set,
                             const std::vector<uint32_t>& codes) const;
  size_t first_stem_holding_title(std::string_view title, uint64_t title_set,
                                  const std::vector<uint32_t>& codes, size_t before) const;
  bool stem_in_title(size_t index, std::string_view title, uint64_t title_set) const;
  bool title_in_stem(size_t index, std::string_view title, uint64_t title_set) const;

  const FoldedNames& names_;
  Lists holding_;             // per run: the stems that hold it
  Lists filed_;               // per run: the stems filed under it, their rarest run
  std::vector<uint32_t> short_stems_;  // stems of fewer than three characters, ascending
};

#endif  // PELKOR_MATCHING_CONTAINMENT_INDEX_H_
