#ifndef PELKOR_MATCHING_CONTAINMENT_INDEX_H_
#define PELKOR_MATCHING_CONTAINMENT_INDEX_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "matching/cover_match.h"
#include "matching/folded_names.h"
#include "matching/stem_lookup.h"

// Finds the names whose folded stem lies in a folded title or holds it, looking only at names
// that share a run of three characters with the title; one whose stem equals the title is looked
// up at once, since it wins over all the others.
//
// Every three-character run of a text recurs in any text that holds it. So a stem that holds the
// title is among the stems holding the title's rarest run, and a stem that lies in the title has
// its own rarest run among the title's runs: each stem is filed under that one run. Stems and
// titles of fewer than three characters have no run and are tried one by one. An empty stem
// lies in no title: it would lie in every one.
//
// A long title holds many runs, and so meets many stems filed under one of them. Before such a
// stem is searched for in the title, a few more of its rarest runs are looked up in the set of the
// title's runs: a stem that lacks one of them in the title cannot lie in it.
class ContainmentIndex {
 public:
  // Keeps a reference to `names`, which must outlive the index.
  explicit ContainmentIndex(const FoldedNames& names);

  // The containment match of find_best_cover: the equal stem, else the first that fits and the
  // others that fit. None when no stem fits.
  std::optional<CoverMatch> match(std::string_view folded_title) const;

 private:
  // Entries [offsets[g], offsets[g + 1]) of `entries` for each run code g, ascending.
  struct Lists {
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> entries;
    size_t size(uint32_t code) const { return offsets[code + 1] - offsets[code]; }
  };

  void add_by_scanning(std::string_view title, uint64_t title_set,
                       std::vector<size_t>& fits) const;
  void add_stems_in_title(std::string_view title, uint64_t title_set,
                          const std::vector<uint32_t>& codes, const std::vector<uint64_t>& runs,
                          std::vector<size_t>& fits) const;
  void add_stems_holding_title(std::string_view title, uint64_t title_set,
                               const std::vector<uint32_t>& codes,
                               std::vector<size_t>& fits) const;
  bool stem_in_title(size_t index, std::string_view title, uint64_t title_set) const;
  bool title_in_stem(size_t index, std::string_view title, uint64_t title_set) const;

  const FoldedNames& names_;
  StemLookup equal_;
  Lists holding_;             // per run: the stems that hold it
  Lists filed_;               // per run: the stems filed under it, their rarest run
  std::vector<uint32_t> short_stems_;  // stems of fewer than three characters, ascending
  // Per name: the stem's rarest runs after the one it is filed under (repeated when it has
  // fewer); unused for short stems.
  std::vector<std::array<uint32_t, 3>> checked_runs_;
};

#endif  // PELKOR_MATCHING_CONTAINMENT_INDEX_H_
