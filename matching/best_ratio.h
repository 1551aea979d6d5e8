#ifndef PELKOR_MATCHING_BEST_RATIO_H_
#define PELKOR_MATCHING_BEST_RATIO_H_

#include <optional>
#include <string_view>

#include "matching/cover_matcher.h"
#include "matching/folded_names.h"

// The name with the highest ratio above 0.45 against a folded title, the earliest of equals:
// the ratio stage of find_best_cover, for a title that no name contains or lies in.
std::optional<CoverMatch> find_best_ratio(std::string_view folded_title, const FoldedNames& names);

#endif  // PELKOR_MATCHING_BEST_RATIO_H_
