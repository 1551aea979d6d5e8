/*
 * Writes a match as one short braced text: the entry index and kind, then the figures of a ratio
 * match and the indexes of other fitting entries where there are some.
 */
#ifndef PELKOR_TESTING_COVER_MATCH_PRINTING_H_
#define PELKOR_TESTING_COVER_MATCH_PRINTING_H_

#include <ostream>

#include "matching/cover_match.h"

// How GoogleTest shows a CoverMatch in a failure, instead of its bytes.
inline void PrintTo(const CoverMatch& match, std::ostream* out) {
  static const char* const kinds[] = {"stem in title", "title in stem", "ratio"};
  *out << "{entry " << match.index << ", " << kinds[static_cast<int>(match.kind)];
  // Shows the stored counts, not the ratio: 4/13 here stands for a ratio of 2 * 4 / 13.
  if (match.kind == MatchKind::kRatio) *out << " " << match.matched << "/" << match.total;
  if (match.other_fit_count > 0) {
    *out << ", " << match.other_fit_count << " other fits:";
    for (size_t index : match.other_fits) *out << " " << index;
  }
  *out << "}";
}

#endif  // PELKOR_TESTING_COVER_MATCH_PRINTING_H_
