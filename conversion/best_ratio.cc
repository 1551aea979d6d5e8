#include "conversion/best_ratio.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "conversion/bit_parallel_lcs.h"
#include "conversion/gestalt_matcher.h"

// Most names cannot win, and upper bounds on the match count M show it cheaply:
// M <= LCS <= Q <= the shorter length, where Q pairs each character as often as both texts hold
// it. A name is measured exactly only when its bounds leave it a chance against the best so far.
//
// The shorter-length bound needs no look at a name at all: the names are kept sorted by length,
// and those whose length alone keeps them at or below the best so far are never read. The search
// starts with the names closest in length to the title, where a title's own cover usually is, and
// widens in rings; once the best is at least what the next ring could reach by length, it stops.
// Within a ring, the names go in falling order of the bound 2Q / T, in bands, so that the best
// rises early. The comparison keeps the earliest of equal ratios whatever the order.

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

  // Whether the best ratio 2M / T is at least numerator / denominator.
  bool at_least(uint64_t numerator, uint64_t denominator) const {
    return 2 * matched_ * denominator >= numerator * total_;
  }

 private:
  uint64_t matched_ = 9, total_ = 40;
  std::optional<CoverMatch> match_;
};

// A ratio as numerator / denominator.
struct Fraction {
  uint64_t numerator, denominator;
};

// The rings: names whose length allows a ratio of at least 0.9 first, then 0.8, 0.7, 0.6, and
// last all whose length allows more than 0.45.
constexpr Fraction kRings[] = {{9, 10}, {8, 10}, {7, 10}, {6, 10}};
constexpr Fraction kLeast = {9, 20};

// Whether a name of length `length` could reach `bar` against a title of `title_size`
// characters by length alone (exceed it when `strictly`): 2 min(n, L) / (n + L) against bar.
bool length_reaches(size_t title_size, size_t length, Fraction bar, bool strictly) {
  uint64_t reach = 2 * std::min(title_size, length) * bar.denominator;
  uint64_t needed = bar.numerator * (title_size + length);
  return strictly ? reach > needed : reach >= needed;
}

// The lengths that reach `bar`, [low, high]: the bound rises up to the title's length and falls
// after it, so they form one range around it. Empty (low > high) when none does.
struct Lengths {
  size_t low, high;
};

Lengths lengths_reaching(size_t title_size, size_t longest, Fraction bar, bool strictly) {
  auto reaches = [&](size_t length) {
    return length_reaches(title_size, length, bar, strictly);
  };
  size_t middle = std::min(title_size, longest);
  if (!reaches(middle)) return {1, 0};
  size_t low = 0, high = middle;  // the first length <= middle that reaches
  while (low < high) {
    size_t mid = low + (high - low) / 2;
    if (reaches(mid)) high = mid; else low = mid + 1;
  }
  size_t first = low;
  low = middle;
  high = longest;  // the last length >= middle that reaches
  while (low < high) {
    size_t mid = high - (high - low) / 2;
    if (reaches(mid)) low = mid; else high = mid - 1;
  }
  return {first, low};
}

// What one search reuses from title to title, so that it allocates nothing once grown.
struct Scratch {
  std::vector<uint8_t> narrow;  // Q of each rank in a range, for titles of up to 255 characters
  std::vector<uint32_t> wide;   // the same for longer titles
  std::vector<uint32_t> ranks;  // names that may still win, in band order
  std::vector<uint32_t> bounds;
  std::vector<uint8_t> band_of;
  std::vector<uint32_t> ordered;
  BitParallelLcs lcs;
  GestaltMatcher gestalt;
};

// Bands of the bound 2Q / T within a ring, each 1 / kBands wide.
constexpr uint32_t kBands = 64;

class RatioSearch {
 public:
  RatioSearch(std::string_view title, const FoldedNames& names, Scratch& scratch)
      : title_(title), names_(names), scratch_(scratch), title_counts_(folded_counts(title)) {
    scratch_.lcs.set_first(title);
    scratch_.ranks.clear();
    scratch_.bounds.clear();
    scratch_.band_of.clear();
  }

  std::optional<CoverMatch> run() {
    if (names_.size() == 0 || title_.empty()) return std::nullopt;
    const size_t longest = names_.lengths_by_rank.back();
    size_t done_begin = 0, done_end = 0;  // the ranks looked at so far
    for (size_t ring = 0; ring <= std::size(kRings); ++ring) {
      bool last = ring == std::size(kRings);
      if (ring > 0 && best_.at_least(kRings[ring - 1].numerator, kRings[ring - 1].denominator))
        break;
      Lengths lengths =
          lengths_reaching(title_.size(), longest, last ? kLeast : kRings[ring], last);
      if (lengths.low > lengths.high) continue;
      size_t begin = names_.first_rank_of_length(lengths.low);
      size_t end = names_.first_rank_of_length(lengths.high + 1);
      if (done_begin == done_end) {
        look_at(begin, end);
      } else {
        look_at(begin, done_begin);
        look_at(done_end, end);
      }
      done_begin = begin;
      done_end = end;
      if (begin < end) measure_in_bands();
    }
    return best_.match();
  }

 private:
  // Files the names of ranks [begin, end) that may beat the best so far by Q.
  void look_at(size_t begin, size_t end) {
    if (begin >= end) return;
    if (title_.size() <= 255) {
      shared_characters_narrow(begin, end);
      file_candidates(begin, end, scratch_.narrow.data());
    } else {
      shared_characters_wide(begin, end);
      file_candidates(begin, end, scratch_.wide.data());
    }
  }

  // Q for ranks [begin, end). Q is at most the title's length, so the sums fit in bytes, sixteen
  // or more to an instruction; a count saturated at 255 is still at least the title's, so the
  // minimum is unchanged. Each character of the title costs one pass over a column of bytes.
  void shared_characters_narrow(size_t begin, size_t end) {
    const size_t count = end - begin;
    scratch_.narrow.assign(count, 0);
    uint8_t* __restrict out = scratch_.narrow.data();
    for (size_t c = 0; c < kFoldedAlphabetSize; ++c) {
      const auto wanted = static_cast<uint8_t>(title_counts_[c]);
      if (wanted == 0) continue;
      const uint8_t* __restrict column = names_.column_counts.data() + c * names_.size() + begin;
      for (size_t k = 0; k < count; ++k)
        out[k] = static_cast<uint8_t>(out[k] + std::min(column[k], wanted));
    }
  }

  void shared_characters_wide(size_t begin, size_t end) {
    scratch_.wide.resize(end - begin);
    for (size_t rank = begin; rank < end; ++rank) {
      scratch_.wide[rank - begin] = static_cast<uint32_t>(
          shared_characters(title_counts_, title_.size(), names_.counts_by_rank[rank],
                            names_.lengths_by_rank[rank]));
    }
  }

  // Files each name that may still win by Q, with its band: bands only order the work, so the
  // band is computed in floating point, once per length for the division.
  template <typename Count>
  void file_candidates(size_t begin, size_t end, const Count* q) {
    const uint32_t* lengths = names_.lengths_by_rank.data();
    const uint32_t* indices = names_.index_at_rank.data();
    uint32_t length = 0;
    double scale = 0;
    for (size_t rank = begin; rank < end; ++rank) {
      uint64_t bound = q[rank - begin];
      uint64_t total = title_.size() + lengths[rank];
      if (!best_.beaten_by(bound, total, indices[rank])) continue;
      if (lengths[rank] != length || scale == 0) {
        length = lengths[rank];
        scale = 2.0 * kBands / static_cast<double>(total);
      }
      // Falling order: band 0 holds the highest bounds (2Q / T near 1).
      auto band = static_cast<uint32_t>(
          kBands - std::min<double>(static_cast<double>(bound) * scale, kBands));
      scratch_.ranks.push_back(static_cast<uint32_t>(rank));
      scratch_.bounds.push_back(static_cast<uint32_t>(bound));
      scratch_.band_of.push_back(static_cast<uint8_t>(band));
      ++band_start_[band + 1];
    }
  }

  // Measures the filed names, highest bound first, and empties the file.
  void measure_in_bands() {
    std::vector<uint32_t>& ranks = scratch_.ranks;
    std::vector<uint32_t>& bounds = scratch_.bounds;
    const size_t count = ranks.size();
    uint32_t* band_start = band_start_;
    for (uint32_t band = 0; band <= kBands; ++band) band_start[band + 1] += band_start[band];
    std::vector<uint32_t>& ordered = scratch_.ordered;
    ordered.resize(count);
    for (size_t k = 0; k < count; ++k)
      ordered[band_start[scratch_.band_of[k]]++] = static_cast<uint32_t>(k);
    std::fill(std::begin(band_start_), std::end(band_start_), 0);
    scratch_.band_of.clear();
    for (uint32_t k : ordered) {
      size_t rank = ranks[k];
      if (!best_.beaten_by(bounds[k], title_.size() + names_.lengths_by_rank[rank],
                           names_.index_at_rank[rank])) {
        continue;
      }
      if (!scratch_.lcs.fits_side_by_side()) {
        measure(rank, scratch_.lcs.length_with(names_.stem_at_rank(rank)));
        continue;
      }
      batch_[batched_++] = rank;
      if (batched_ == BitParallelLcs::kSideBySide) measure_batch();
    }
    measure_batch();
    ranks.clear();
    bounds.clear();
  }

  // The common subsequences of the batched names side by side, then the exact count of those
  // that may still win.
  void measure_batch() {
    if (batched_ == 0) return;
    std::string_view stems[BitParallelLcs::kSideBySide];
    for (size_t k = 0; k < batched_; ++k) stems[k] = names_.stem_at_rank(batch_[k]);
    size_t lcs[BitParallelLcs::kSideBySide];
    scratch_.lcs.lengths_with(stems, lcs);
    for (size_t k = 0; k < batched_; ++k) measure(batch_[k], lcs[k]);
    batched_ = 0;
  }

  void measure(size_t rank, uint64_t lcs) {
    size_t index = names_.index_at_rank[rank];
    uint64_t total = title_.size() + names_.lengths_by_rank[rank];
    if (!best_.beaten_by(lcs, total, index)) return;
    std::string_view stem = names_.stem_at_rank(rank);
    scratch_.gestalt.set_second(stem);
    uint64_t matched = scratch_.gestalt.matching_characters(title_);
    if (best_.beaten_by(matched, total, index)) best_.take(index, matched, total);
  }

  std::string_view title_;
  const FoldedNames& names_;
  Scratch& scratch_;
  FoldedCounts title_counts_;
  Best best_;
  size_t batch_[BitParallelLcs::kSideBySide];
  size_t batched_ = 0;
  uint32_t band_start_[kBands + 2] = {};
};

}  // namespace

std::optional<CoverMatch> find_best_ratio(std::string_view title, const FoldedNames& names) {
  thread_local Scratch scratch;
  return RatioSearch(title, names, scratch).run();
}
