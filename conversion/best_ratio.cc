#include "conversion/best_ratio.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "conversion/bit_parallel_lcs.h"
#include "conversion/gestalt_matcher.h"

// Most names cannot win, and upper bounds on the match count M show it cheaply:
// M <= LCS <= Q <= the shorter length, where Q pairs each character as often as both texts hold
// it. A name is measured exactly only when its bounds leave it a chance against the best so far.
// The bar is raised first by the name that Q rates highest, then the names are gone through in
// listing order; the comparison below keeps the earliest of equal ratios whatever the order.

namespace {

// The best so far as the fraction matched / total and its place in the list. It starts at 9/40,
// the 0.45 that a ratio must exceed, held by no name, so that no name ties with it.
class Best {
 public:
  // Whether a name at `index` with `matched` of `total` would win: a higher ratio, or an equal
  // one earlier in the list. Integer products decide exactly.
  bool beaten_by(uint64_t matched, uint64_t total, size_t index) const {
    uint64_t mine = matched_ * total, theirs = matched * total_;
    return theirs > mine || (theirs == mine && match_ && index < match_->index);
  }

  // The least match count with which a name at `index` with `total` would win.
  uint64_t least_winning(uint64_t total, size_t index) const {
    uint64_t bar = matched_ * total;
    bool tie_wins = match_ && index < match_->index;
    return bar / total_ + (bar % total_ == 0 && tie_wins ? 0 : 1);
  }

  void take(size_t index, uint64_t matched, uint64_t total) {
    matched_ = matched;
    total_ = total;
    match_ = CoverMatch{index, MatchKind::kRatio, matched, total};
  }

  const std::optional<CoverMatch>& match() const { return match_; }

 private:
  uint64_t matched_ = 9, total_ = 40;
  std::optional<CoverMatch> match_;
};

}  // namespace

std::optional<CoverMatch> find_best_ratio(std::string_view title, const FoldedNames& names) {
  FoldedCounts title_counts = folded_counts(title);
  std::vector<size_t> q_bounds(names.size());
  size_t favourite = names.size();
  for (size_t index = 0; index < names.size(); ++index) {
    // Q is never above the shorter length, so that bound needs no test of its own.
    q_bounds[index] =
        shared_characters(title_counts, title.size(), names.counts[index], names.lengths[index]);
    if (favourite == names.size() ||
        q_bounds[index] * (title.size() + names.lengths[favourite]) >
            q_bounds[favourite] * (title.size() + names.lengths[index])) {
      favourite = index;
    }
  }

  BitParallelLcs lcs;
  lcs.set_first(title);
  GestaltMatcher gestalt;
  Best best;
  auto consider = [&](size_t index) {
    const std::string& stem = names.stems[index];
    uint64_t total = title.size() + stem.size();
    if (!best.beaten_by(q_bounds[index], total, index)) return;
    if (!best.beaten_by(lcs.length_with(stem, best.least_winning(total, index)), total, index)) {
      return;
    }
    gestalt.set_second(stem);
    uint64_t matched = gestalt.matching_characters(title);
    if (best.beaten_by(matched, total, index)) best.take(index, matched, total);
  };
  if (favourite < names.size()) consider(favourite);
  for (size_t index = 0; index < names.size(); ++index) {
    if (index != favourite) consider(index);
  }
  return best.match();
}
