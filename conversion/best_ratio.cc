#include "conversion/best_ratio.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "conversion/bit_parallel_lcs.h"
#include "conversion/gestalt_matcher.h"

// Most names cannot win, and upper bounds on the match count M show it cheaply:
// M <= LCS <= Q <= the shorter length, where Q pairs each character as often as both texts hold
// it. A name is measured exactly only when its bounds leave it a chance against the best so far.
// The names are gone through in falling order of the bound 2Q / T, in bands, so that the bar rises
// early and the work ends at the first band that lies wholly below the best so far; the
// comparison below keeps the earliest of equal ratios whatever the order.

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

  // Whether the best ratio is at least numerator / denominator.
  bool at_least(uint64_t numerator, uint64_t denominator) const {
    return 2 * matched_ * denominator >= numerator * total_;
  }

 private:
  uint64_t matched_ = 9, total_ = 40;
  std::optional<CoverMatch> match_;
};

}  // namespace

namespace {

// Q of the title against every name. For a title of at most 255 characters the counts by
// character serve: a count saturated at 255 is still at least the title's, so the minimum is
// unchanged, and each character of the title costs one pass over a column of bytes.
void shared_character_bounds(std::string_view title, const FoldedNames& names,
                             std::vector<uint32_t>& bounds) {
  FoldedCounts title_counts = folded_counts(title);
  bounds.assign(names.size(), 0);
  if (title.size() > 255) {
    for (size_t index = 0; index < names.size(); ++index) {
      bounds[index] = static_cast<uint32_t>(shared_characters(
          title_counts, title.size(), names.counts[index], names.lengths[index]));
    }
    return;
  }
  // Q is at most the title's length, so the sums fit in bytes, sixteen or more to an instruction.
  const size_t count = names.size();  // read once: byte stores could otherwise alias it
  std::vector<uint8_t> sums(count, 0);
  uint8_t* __restrict out = sums.data();
  for (size_t c = 0; c < kFoldedAlphabetSize; ++c) {
    const uint8_t wanted = static_cast<uint8_t>(title_counts[c]);
    if (wanted == 0) continue;
    const uint8_t* __restrict column = names.column_counts.data() + c * count;
    for (size_t index = 0; index < count; ++index)
      out[index] = static_cast<uint8_t>(out[index] + std::min(column[index], wanted));
  }
  std::copy(sums.begin(), sums.end(), bounds.begin());
}

}  // namespace

// Bands of the bound 2Q / T, each 1 / kBands wide. The band of a name is found in floating
// point; a margin of one band makes up for its rounding, and the integer comparisons decide.
constexpr uint32_t kBands = 128;

std::optional<CoverMatch> find_best_ratio(std::string_view title, const FoldedNames& names) {
  std::vector<uint32_t> q_bounds;
  shared_character_bounds(title, names, q_bounds);
  const size_t count = names.size();
  const size_t* lengths = names.lengths.data();

  // Names whose bound is not above 0.45 are left out; the others are sorted into bands by
  // counting, which keeps listing order within a band.
  constexpr uint8_t kLeftOut = 0xFF;
  std::vector<uint8_t> band_of(count, kLeftOut);
  std::vector<uint32_t> band_start(kBands + 2, 0);
  for (size_t index = 0; index < count; ++index) {
    // Q is never above the shorter length, so that bound needs no test of its own.
    uint64_t q = q_bounds[index], total = title.size() + lengths[index];
    if (40 * q <= 9 * total) continue;
    auto band = static_cast<uint32_t>(2.0 * kBands * static_cast<double>(q) /
                                      static_cast<double>(total));
    band_of[index] = static_cast<uint8_t>(std::min(band, kBands));
    ++band_start[band_of[index] + 1];
  }
  for (uint32_t band = 0; band <= kBands; ++band) band_start[band + 1] += band_start[band];
  std::vector<uint32_t> in_bands(band_start[kBands + 1]);
  std::vector<uint32_t> next(band_start.begin(), band_start.end() - 1);
  for (size_t index = 0; index < count; ++index) {
    if (band_of[index] != kLeftOut) in_bands[next[band_of[index]]++] = static_cast<uint32_t>(index);
  }

  BitParallelLcs lcs;
  lcs.set_first(title);
  GestaltMatcher gestalt;
  Best best;
  auto consider = [&](size_t index) {
    uint64_t total = title.size() + names.lengths[index];
    if (!best.beaten_by(q_bounds[index], total, index)) return;
    std::string_view stem = names.packed_stem(index);
    if (!best.beaten_by(lcs.length_with(stem, best.least_winning(total, index)), total, index)) {
      return;
    }
    gestalt.set_second(stem);
    uint64_t matched = gestalt.matching_characters(title);
    if (best.beaten_by(matched, total, index)) best.take(index, matched, total);
  };
  for (uint32_t band = kBands + 1; band-- > 0;) {
    // Every bound in this band and below is under (band + 2) / kBands.
    if (best.at_least(band + 2, kBands)) break;
    for (uint32_t k = band_start[band]; k < band_start[band + 1]; ++k) consider(in_bands[k]);
  }
  return best.match();
}
