#include "conversion/cover_matcher.h"

#include "conversion/cover_matching.h"
#include "conversion/gestalt_matcher.h"

struct CoverMatcher::Impl {
  std::vector<std::string> file_list;
  std::vector<std::string> folded_stems;
};

CoverMatcher::CoverMatcher(std::vector<std::string> file_list) : impl_(std::make_unique<Impl>()) {
  impl_->folded_stems.reserve(file_list.size());
  for (const std::string& name : file_list) {
    impl_->folded_stems.push_back(normalize(split_stem_extension(name).stem));
  }
  impl_->file_list = std::move(file_list);
}

CoverMatcher::~CoverMatcher() = default;
CoverMatcher::CoverMatcher(CoverMatcher&&) noexcept = default;
CoverMatcher& CoverMatcher::operator=(CoverMatcher&&) noexcept = default;

const std::vector<std::string>& CoverMatcher::file_list() const { return impl_->file_list; }

std::optional<CoverMatch> CoverMatcher::match(std::string_view title) const {
  std::string folded_title = normalize(title);
  // The best ratio so far as the fraction best_matched / best_total; a ratio must be strictly
  // above it, which starts at 9/40 = 0.45 and keeps the earliest of equal ratios.
  size_t best_matched = 9, best_total = 40;
  std::optional<CoverMatch> best;
  GestaltMatcher gestalt;
  for (size_t index = 0; index < impl_->folded_stems.size(); ++index) {
    const std::string& stem = impl_->folded_stems[index];
    if (folded_title.find(stem) != std::string::npos) {
      return CoverMatch{index, MatchKind::kStemInTitle, 0, 0};
    }
    if (stem.find(folded_title) != std::string::npos) {
      return CoverMatch{index, MatchKind::kTitleInStem, 0, 0};
    }
    size_t total = folded_title.size() + stem.size();
    gestalt.set_second(stem);
    size_t matched = gestalt.matching_characters(folded_title);
    if (matched * best_total > best_matched * total) {
      best_matched = matched;
      best_total = total;
      best = CoverMatch{index, MatchKind::kRatio, matched, total};
    }
  }
  return best;
}
