#ifndef PELKOR_MATCHING_COVER_MATCH_H_
#define PELKOR_MATCHING_COVER_MATCH_H_

#include <cstddef>
#include <vector>

// How a cover was chosen for a title. kIsbn is given by the conversion, which knows the book's
// ISBN: a picture named by it, taken when no name contains the title or lies in it, before any
// ratio.
enum class MatchKind { kStemInTitle, kTitleInStem, kRatio, kIsbn };

// At most this many other fits are named; other_fit_count tells how many there were.
inline constexpr size_t kOtherFitsNamed = 10;

struct CoverMatch {
  size_t index;       // position of the entry in the folder list
  MatchKind kind;
  size_t matched;     // M of the ratio (kRatio only)
  size_t total;       // T of the ratio (kRatio only)
  // When the entry won a containment test that other entries passed too, and no entry's stem
  // equals the title: the positions of those others, ascending, the first kOtherFitsNamed of
  // them. Empty otherwise: for a ratio, and when the stem equals the title.
  std::vector<size_t> other_fits = {};
  size_t other_fit_count = 0;  // all of them, also those past kOtherFitsNamed

  bool operator==(const CoverMatch&) const = default;
};

// The containment match of `fits`, the positions of the entries that passed a containment test,
// ascending, when none has a stem equal to the title: the first of them, of kind `first_kind`,
// and the rest as other fits.
CoverMatch first_of_fits(const std::vector<size_t>& fits, MatchKind first_kind);

#endif  // PELKOR_MATCHING_COVER_MATCH_H_
