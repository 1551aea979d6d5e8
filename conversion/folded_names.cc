/*
 * Folds each file name's stem once and derives from it parallel arrays that share the listing
 * index, so that later matching need not fold names again.
 */
#include "conversion/folded_names.h"

#include "conversion/cover_matching.h"

FoldedNames::FoldedNames(const std::vector<std::string>& file_list) {
  stems.reserve(file_list.size());
  lengths.reserve(file_list.size());
  character_sets.reserve(file_list.size());
  counts.reserve(file_list.size());
  for (const std::string& name : file_list) {
    stems.push_back(normalize(split_stem_extension(name).stem));
    lengths.push_back(stems.back().size());
    character_sets.push_back(folded_character_set(stems.back()));
    counts.push_back(folded_counts(stems.back()));
  }
  packed_starts.reserve(size());
  for (const std::string& stem : stems) {
    packed_starts.push_back(packed_stems.size());
    packed_stems += stem;
  }
  column_counts.resize(kFoldedAlphabetSize * size());
  for (size_t index = 0; index < size(); ++index) {
    for (size_t c = 0; c < kFoldedAlphabetSize; ++c) {
      // For 5 names, the count of 'b' (index 1) in name 2 lands at 1 * 5 + 2 = 7. Without the cap,
      // a count of 256 would wrap to 0 in the byte.
      column_counts[c * size() + index] =
          static_cast<uint8_t>(counts[index][c] < 255 ? counts[index][c] : 255);
    }
  }
}
