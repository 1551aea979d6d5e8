#include "conversion/cover_matcher.h"

#include "conversion/best_ratio.h"
#include "conversion/cover_matching.h"
#include "conversion/folded_names.h"

// Gives find_best_image's answer without its cost: names are folded once, and containment is
// tried on all names before any ratio, since containment anywhere wins over every ratio.

struct CoverMatcher::Impl {
  explicit Impl(std::vector<std::string> names)
      : file_list(std::move(names)), folded(file_list) {}

  std::optional<CoverMatch> contained(std::string_view title) const;

  std::vector<std::string> file_list;
  FoldedNames folded;
};

std::optional<CoverMatch> CoverMatcher::Impl::contained(std::string_view title) const {
  // A text can only lie inside another that is at least as long and holds all its characters;
  // the two tests spare most substring searches.
  uint64_t title_set = folded_character_set(title);
  for (size_t index = 0; index < folded.size(); ++index) {
    size_t length = folded.lengths[index];
    uint64_t stem_set = folded.character_sets[index];
    if (length <= title.size() && (stem_set & ~title_set) == 0 &&
        title.find(folded.stems[index]) != std::string_view::npos) {
      return CoverMatch{index, MatchKind::kStemInTitle, 0, 0};
    }
    if (title.size() <= length && (title_set & ~stem_set) == 0 &&
        std::string_view(folded.stems[index]).find(title) != std::string_view::npos) {
      return CoverMatch{index, MatchKind::kTitleInStem, 0, 0};
    }
  }
  return std::nullopt;
}

CoverMatcher::CoverMatcher(std::vector<std::string> file_list)
    : impl_(std::make_unique<Impl>(std::move(file_list))) {}

CoverMatcher::~CoverMatcher() = default;
CoverMatcher::CoverMatcher(CoverMatcher&&) noexcept = default;
CoverMatcher& CoverMatcher::operator=(CoverMatcher&&) noexcept = default;

const std::vector<std::string>& CoverMatcher::file_list() const { return impl_->file_list; }

std::optional<CoverMatch> CoverMatcher::match(std::string_view title) const {
  std::string folded_title = normalize(title);
  if (auto found = impl_->contained(folded_title)) return found;
  return find_best_ratio(folded_title, impl_->folded);
}
