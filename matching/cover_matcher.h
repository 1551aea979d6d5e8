#ifndef PELKOR_MATCHING_COVER_MATCHER_H_
#define PELKOR_MATCHING_COVER_MATCHER_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a cover was chosen for a title.
// kIsbn is given by the conversion, which knows the book's ISBN: a picture named by it, taken
// when no name contains the title or lies in it, before any ratio.
enum class MatchKind { kStemInTitle, kTitleInStem, kRatio, kIsbn };

struct CoverMatch {
  size_t index;       // position of the entry in the folder list
  MatchKind kind;
  size_t matched;     // M of the ratio (kRatio only)
  size_t total;       // T of the ratio (kRatio only)
};

// Matches titles against one folder listing, with exactly the result of find_best_image for every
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
