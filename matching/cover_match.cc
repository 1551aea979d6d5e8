/*
 * Turns the list of fitting positions into one match.
 */
#include "matching/cover_match.h"

#include <algorithm>

CoverMatch first_of_fits(const std::vector<size_t>& fits, MatchKind first_kind) {
  // `fits` must not be empty: front() and the size() - 1 below rely on it.
  CoverMatch match{fits.front(), first_kind, 0, 0};
  match.other_fit_count = fits.size() - 1;
  size_t named = std::min(match.other_fit_count, kOtherFitsNamed);
  match.other_fits.assign(fits.begin() + 1, fits.begin() + 1 + static_cast<ptrdiff_t>(named));
  return match;
}
