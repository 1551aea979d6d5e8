#ifndef PELKOR_MATCHING_COVER_MATCHER_H_
#define PELKOR_MATCHING_COVER_MATCHER_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "matching/cover_match.h"

// Matches titles against one folder listing, with exactly the result of find_best_cover for every
// title. The names are folded once, when the matcher is made, not once per title.
class CoverMatcher {
 public:
  explicit CoverMatcher(std::vector<std::string> file_list);
  ~CoverMatcher();
  CoverMatcher(CoverMatcher&&) noexcept;
  CoverMatcher& operator=(CoverMatcher&&) noexcept;

  std::optional<CoverMatch> match(std::string_view title) const;

  const std::vector<std::string>& file_list() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

#endif  // PELKOR_MATCHING_COVER_MATCHER_H_
