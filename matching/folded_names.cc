/*
 * Folds each entry's stem once, then lays the results out again by length for the ratio stage. The
 * listing-order arrays have to be complete first, because `size()` counts the stems and the sort
 * reads their lengths.
 */
#include "matching/folded_names.h"

#include <algorithm>
#include <numeric>

#include "matching/cover_matching.h"

FoldedNames::FoldedNames(const std::vector<std::string>& file_list) {
  stems.reserve(file_list.size());
  lengths.reserve(file_list.size());
  character_sets.reserve(file_list.size());
  for (const std::string& name : file_list) {
    stems.push_back(normalize(split_stem_extension(name).stem));
    lengths.push_back(stems.back().size());
    character_sets.push_back(folded_character_set(stems.back()));
  }

  index_at_rank.resize(size());
  std::iota(index_at_rank.begin(), index_at_rank.end(), 0);
  // Stability keeps listing order among equal lengths.
  std::stable_sort(index_at_rank.begin(), index_at_rank.end(),
                   [&](uint32_t x, uint32_t y) { return lengths[x] < lengths[y]; });
  lengths_by_rank.reserve(size());
  packed_starts.reserve(size());
  column_counts.resize(kFoldedAlphabetSize * size());
  for (size_t rank = 0; rank < size(); ++rank) {
    const std::string& stem = stems[index_at_rank[rank]];
    lengths_by_rank.push_back(static_cast<uint32_t>(stem.size()));
    FoldedCounts counts = folded_counts(stem);
    // The start is taken before the stem is appended.
    packed_starts.push_back(packed_stems.size());
    packed_stems += stem;
    for (size_t c = 0; c < kFoldedAlphabetSize; ++c) {
      int16_t count = counts[c];
      column_counts[c * size() + rank] = static_cast<uint8_t>(count < 255 ? count : 255);
    }
  }
  run_ends.resize(size());
  // Going backwards, the next rank's end is already known: lengths 3, 3, 5 give ends 2, 2, 3. An
  // empty listing skips the loop.
  for (size_t rank = size(); rank-- > 0;) {
    bool last_of_run = rank + 1 == size() || lengths_by_rank[rank + 1] != lengths_by_rank[rank];
    run_ends[rank] = static_cast<uint32_t>(last_of_run ? rank + 1 : run_ends[rank + 1]);
  }
}

// Gives `size()` when every stem is shorter.
size_t FoldedNames::first_rank_of_length(size_t length) const {
  return static_cast<size_t>(
      std::lower_bound(lengths_by_rank.begin(), lengths_by_rank.end(), length) -
      lengths_by_rank.begin());
}
