#include "conversion/cover_matcher.h"

#include <algorithm>
#include <bit>

#include "conversion/bit_parallel_lcs.h"
#include "conversion/cover_matching.h"
#include "conversion/folded_alphabet.h"
#include "conversion/gestalt_matcher.h"

// Gives find_best_image's answer without its cost: names are folded once, containment is tried
// on all names before any ratio (containment anywhere wins over every ratio), and in the ratio
// stage a name is measured exactly only when upper bounds on its match count leave it a chance
// to beat the best so far.

struct CoverMatcher::Impl {
  explicit Impl(std::vector<std::string> names);

  std::optional<CoverMatch> contained(std::string_view title, uint64_t title_set) const;
  std::optional<CoverMatch> best_ratio(std::string_view title, uint64_t title_set) const;

  std::vector<std::string> file_list;
  std::vector<std::string> stems;  // folded
  std::vector<uint64_t> stem_sets;
  std::vector<FoldedCounts> stem_counts;
};

CoverMatcher::Impl::Impl(std::vector<std::string> names) : file_list(std::move(names)) {
  stems.reserve(file_list.size());
  for (const std::string& name : file_list) {
    stems.push_back(normalize(split_stem_extension(name).stem));
    stem_sets.push_back(folded_character_set(stems.back()));
    stem_counts.push_back(folded_counts(stems.back()));
  }
}

std::optional<CoverMatch> CoverMatcher::Impl::contained(std::string_view title,
                                                        uint64_t title_set) const {
  // A text can only lie inside another that is at least as long and holds all its characters;
  // the two tests spare most substring searches.
  for (size_t index = 0; index < stems.size(); ++index) {
    const std::string& stem = stems[index];
    if (stem.size() <= title.size() && (stem_sets[index] & ~title_set) == 0 &&
        title.find(stem) != std::string_view::npos) {
      return CoverMatch{index, MatchKind::kStemInTitle, 0, 0};
    }
    if (title.size() <= stem.size() && (title_set & ~stem_sets[index]) == 0 &&
        std::string_view(stem).find(title) != std::string_view::npos) {
      return CoverMatch{index, MatchKind::kTitleInStem, 0, 0};
    }
  }
  return std::nullopt;
}

namespace {

// Q: how many characters the two texts could pair at most, each used as often as both hold it.
size_t multiset_intersection(const FoldedCounts& a, const FoldedCounts& b, uint64_t shared_set) {
  size_t shared = 0;
  for (uint64_t set = shared_set; set != 0; set &= set - 1) {
    size_t c = static_cast<size_t>(std::countr_zero(set));
    shared += std::min(a[c], b[c]);
  }
  return shared;
}

}  // namespace

std::optional<CoverMatch> CoverMatcher::Impl::best_ratio(std::string_view title,
                                                         uint64_t title_set) const {
  FoldedCounts title_counts = folded_counts(title);
  BitParallelLcs lcs;
  lcs.set_first(title);
  GestaltMatcher gestalt;

  // The best ratio so far as the fraction best_matched / best_total. A name must beat it
  // strictly, which keeps the earliest of equal ratios; it starts at 9/40, the 0.45 that a ratio
  // must exceed. Integer products decide exactly.
  uint64_t best_matched = 9, best_total = 40;
  std::optional<CoverMatch> best;
  for (size_t index = 0; index < stems.size(); ++index) {
    const std::string& stem = stems[index];
    uint64_t total = title.size() + stem.size();
    auto may_beat_best = [&](uint64_t matched_at_most) {
      return matched_at_most * best_total > best_matched * total;
    };
    // M <= LCS <= Q <= the shorter length; cheapest first.
    if (!may_beat_best(std::min(title.size(), stem.size()))) continue;
    if (!may_beat_best(multiset_intersection(title_counts, stem_counts[index],
                                             title_set & stem_sets[index]))) {
      continue;
    }
    if (!may_beat_best(lcs.length_with(stem))) continue;
    gestalt.set_second(stem);
    uint64_t matched = gestalt.matching_characters(title);
    if (may_beat_best(matched)) {
      best_matched = matched;
      best_total = total;
      best = CoverMatch{index, MatchKind::kRatio, matched, total};
    }
  }
  return best;
}

CoverMatcher::CoverMatcher(std::vector<std::string> file_list)
    : impl_(std::make_unique<Impl>(std::move(file_list))) {}

CoverMatcher::~CoverMatcher() = default;
CoverMatcher::CoverMatcher(CoverMatcher&&) noexcept = default;
CoverMatcher& CoverMatcher::operator=(CoverMatcher&&) noexcept = default;

const std::vector<std::string>& CoverMatcher::file_list() const { return impl_->file_list; }

std::optional<CoverMatch> CoverMatcher::match(std::string_view title) const {
  std::string folded_title = normalize(title);
  uint64_t title_set = folded_character_set(folded_title);
  if (auto found = impl_->contained(folded_title, title_set)) return found;
  return impl_->best_ratio(folded_title, title_set);
}
