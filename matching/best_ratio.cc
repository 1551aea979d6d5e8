#include "matching/best_ratio.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "matching/bit_parallel_lcs.h"
#include "matching/gestalt_matcher.h"

// Most names cannot win, and upper bounds on the match count M show it cheaply:
// M <= LCS <= Q <= the shorter length, where Q pairs each character as often as both texts hold
// it. A name is measured exactly only when its bounds leave it a chance against the best so far.
//
// The names are measured in levels of the bound 2Q / T, highest first (0.9 and up, 0.8 to 0.9 and
// so on), so that the best rises early and later names fall to the cheap tests. A name reaches a
// level by Q only if its length alone does, and the names are kept sorted by length: each level
// reads just the range of lengths that can reach it, and the Q of a name is computed once, when
// its length first comes into range. Once the best is at least the top of the next level, no
// name left can beat it. The comparison keeps the earliest of equal ratios whatever the order.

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
  uint64_t matched() const { return matched_; }
  uint64_t total() const { return total_; }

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

// The levels' lower ends. The last level takes every bound above 0.45, which no ratio at or below
// can win.
constexpr Fraction kLevels[] = {{9, 10}, {8, 10}, {7, 10}, {6, 10}, {9, 20}};
constexpr size_t kLastLevel = std::size(kLevels) - 1;

// The least q with 2q / total >= bar, or > bar when `strictly`.
uint64_t least_reaching(uint64_t total, Fraction bar, bool strictly) {
  uint64_t product = bar.numerator * total, twice = 2 * bar.denominator;
  return strictly ? product / twice + 1 : (product + twice - 1) / twice;
}

// Whether a name of length `length` could reach `bar` against a title of `title_size`
// characters by length alone (exceed it when `strictly`): 2 min(n, L) / (n + L) against bar.
bool length_reaches(size_t title_size, size_t length, Fraction bar, bool strictly) {
  uint64_t shorter = std::min(title_size, length);
  return shorter >= least_reaching(title_size + length, bar, strictly);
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
  // Q by rank, valid within the ranks looked at: in bytes for titles of up to 255 characters,
  // where Q cannot be higher, else in words.
  std::vector<uint8_t> narrow;
  std::vector<uint32_t> wide;
  std::vector<uint32_t> filed;  // ranks that may win in the level at hand, filed_count_ of them
  BitParallelLcs lcs;
  GestaltMatcher gestalt;
};

class RatioSearch {
 public:
  RatioSearch(std::string_view title, const FoldedNames& names, Scratch& scratch)
      : title_(title), names_(names), scratch_(scratch), title_counts_(folded_counts(title)),
        narrow_(title.size() <= 255) {
    scratch_.lcs.set_first(title);
    scratch_.filed.resize(names.size());
    if (narrow_) {
      // Sixteen bytes of padding for the last group of the quick test.
      scratch_.narrow.resize(names.size() + 16);
    } else {
      scratch_.wide.resize(names.size());
    }
  }

  std::optional<CoverMatch> run() {
    if (names_.size() == 0 || title_.empty()) return std::nullopt;
    const size_t longest = names_.lengths_by_rank.back();
    for (size_t level = 0; level <= kLastLevel; ++level) {
      if (level > 0 && best_.at_least(kLevels[level - 1].numerator, kLevels[level - 1].denominator))
        break;
      bool last = level == kLastLevel;
      Lengths lengths = lengths_reaching(title_.size(), longest, kLevels[level], last);
      if (lengths.low > lengths.high) continue;
      widen_to(names_.first_rank_of_length(lengths.low),
               names_.first_rank_of_length(lengths.high + 1));
      file_level(level);
      measure_filed();
    }
    return best_.match();
  }

 private:
  // Computes Q for the ranks of [begin, end) not looked at yet; that range holds the earlier one.
  void widen_to(size_t begin, size_t end) {
    if (seen_begin_ == seen_end_) {
      shared_characters(begin, end);
    } else {
      shared_characters(begin, seen_begin_);
      shared_characters(seen_end_, end);
    }
    seen_begin_ = begin;
    seen_end_ = end;
  }

  void shared_characters(size_t begin, size_t end) {
    if (begin >= end) return;
    if (narrow_) {
      shared_characters_narrow(begin, end);
    } else {
      // A title this long is rare; the counts of each name are made again rather than kept.
      for (size_t rank = begin; rank < end; ++rank) {
        scratch_.wide[rank] = static_cast<uint32_t>(
            ::shared_characters(title_counts_, title_.size(),
                                folded_counts(names_.stem_at_rank(rank)),
                                names_.lengths_by_rank[rank]));
      }
    }
  }

  // Q is at most the title's length, so the sums fit in bytes, sixteen or more to an
  // instruction; a count saturated at 255 is still at least the title's, so the minimum is
  // unchanged. The columns of the title's characters are taken four at a time, so that the sums
  // are read and written once for every four.
  void shared_characters_narrow(size_t begin, size_t end) {
    const size_t count = end - begin;
    uint8_t* __restrict out = scratch_.narrow.data() + begin;
    std::fill(out, out + count, 0);
    const uint8_t* columns[4];
    uint8_t wanted[4];
    size_t taken = 0;
    auto add_columns = [&] {
      // Missing columns read the first one with nothing wanted of it.
      for (size_t k = taken; k < 4; ++k) {
        columns[k] = columns[0];
        wanted[k] = 0;
      }
      const uint8_t* __restrict c0 = columns[0];
      const uint8_t* __restrict c1 = columns[1];
      const uint8_t* __restrict c2 = columns[2];
      const uint8_t* __restrict c3 = columns[3];
      const uint8_t w0 = wanted[0], w1 = wanted[1], w2 = wanted[2], w3 = wanted[3];
      for (size_t k = 0; k < count; ++k) {
        out[k] = static_cast<uint8_t>(out[k] + std::min(c0[k], w0) + std::min(c1[k], w1) +
                                      std::min(c2[k], w2) + std::min(c3[k], w3));
      }
      taken = 0;
    };
    for (size_t c = 0; c < kFoldedAlphabetSize; ++c) {
      if (title_counts_[c] == 0) continue;
      columns[taken] = names_.column_counts.data() + c * names_.size() + begin;
      wanted[taken] = static_cast<uint8_t>(title_counts_[c]);
      if (++taken == 4) add_columns();
    }
    if (taken > 0) add_columns();
  }

  // Files the names looked at whose bound 2Q / T lies in the level and may beat the best. Names
  // of one length share T, so the level and the best become a range of Q for each length.
  void file_level(size_t level) {
    filed_count_ = 0;
    const uint32_t* lengths = names_.lengths_by_rank.data();
    const uint64_t bar_matched = best_.matched(), bar_total = best_.total();
    for (size_t begin = seen_begin_; begin < seen_end_;) {
      const uint32_t length = lengths[begin];
      const size_t end = std::min<size_t>(names_.run_ends[begin], seen_end_);
      const uint64_t total = title_.size() + length;
      uint64_t low = least_reaching(total, kLevels[level], level == kLastLevel);
      // Equal to the best is kept: an earlier name wins a tie, which measuring decides.
      low = std::max(low, (bar_matched * total + bar_total - 1) / bar_total);
      uint64_t high = level == 0 ? UINT64_MAX : least_reaching(total, kLevels[level - 1], false);
      if (low < high) file_range(begin, end, low, high);
      begin = end;
    }
  }

  // Files the ranks of [begin, end) whose Q lies in [low, high).
  void file_range(size_t begin, size_t end, uint64_t low, uint64_t high) {
    if (!narrow_) {
      for (size_t rank = begin; rank < end; ++rank) {
        if (scratch_.wide[rank] >= low && scratch_.wide[rank] < high)
          scratch_.filed[filed_count_++] = static_cast<uint32_t>(rank);
      }
      return;
    }
    if (low > 255) return;
    const uint8_t* q = scratch_.narrow.data();
    const auto least = static_cast<uint8_t>(low);
    const auto most = static_cast<uint8_t>(std::min<uint64_t>(high - 1, 255));
    size_t rank = begin;
    uint32_t* filed = scratch_.filed.data() + filed_count_;
#ifdef __SSE2__
    // Sixteen names to an instruction: most fail, and a mask of those that pass finds the rest.
    // The last, partial group reads into the padding behind the sums and drops what lies there.
    const __m128i least16 = _mm_set1_epi8(static_cast<char>(least));
    const __m128i most16 = _mm_set1_epi8(static_cast<char>(most));
    for (; rank < end; rank += 16) {
      __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + rank));
      __m128i in_range =
          _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(values, least16), values),
                        _mm_cmpeq_epi8(_mm_min_epu8(values, most16), values));
      auto passing = static_cast<uint32_t>(_mm_movemask_epi8(in_range));
      if (end - rank < 16) passing &= (uint32_t{1} << (end - rank)) - 1;
      while (passing != 0) {
        *filed++ = static_cast<uint32_t>(rank + std::countr_zero(passing));
        passing &= passing - 1;
      }
    }
#else
    for (; rank < end; ++rank) {
      if (q[rank] >= least && q[rank] <= most) *filed++ = static_cast<uint32_t>(rank);
    }
#endif
    filed_count_ = static_cast<size_t>(filed - scratch_.filed.data());
  }

  uint64_t bound_at(size_t rank) const {
    return narrow_ ? scratch_.narrow[rank] : scratch_.wide[rank];
  }

  void measure_filed() {
    for (size_t k = 0; k < filed_count_; ++k) {
      const size_t rank = scratch_.filed[k];
      if (!best_.beaten_by(bound_at(rank), title_.size() + names_.lengths_by_rank[rank],
                           names_.index_at_rank[rank])) {
        continue;
      }
      if (!scratch_.lcs.fits_side_by_side()) {
        // One at a time, the pass can stop once the name cannot reach what would win.
        uint64_t total = title_.size() + names_.lengths_by_rank[rank];
        measure(rank, scratch_.lcs.length_with(
                          names_.stem_at_rank(rank),
                          best_.least_winning(total, names_.index_at_rank[rank])));
        continue;
      }
      batch_[batched_++] = rank;
      if (batched_ == BitParallelLcs::kSideBySide) measure_batch();
    }
    measure_batch();
  }

  // The common subsequences of the batched names side by side, then the exact count of those
  // that may still win.
  void measure_batch() {
    if (batched_ == 0) return;
    std::string_view stems[BitParallelLcs::kSideBySide];
    for (size_t k = 0; k < batched_; ++k) stems[k] = names_.stem_at_rank(batch_[k]);
    // A batch that is not full repeats its first name, so that all still go side by side.
    for (size_t k = batched_; k < BitParallelLcs::kSideBySide; ++k) stems[k] = stems[0];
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
  bool narrow_;
  Best best_;
  size_t seen_begin_ = 0, seen_end_ = 0;  // the ranks whose Q is known
  size_t batch_[BitParallelLcs::kSideBySide];
  size_t batched_ = 0;
  size_t filed_count_ = 0;
};

}  // namespace

std::optional<CoverMatch> find_best_ratio(std::string_view title, const FoldedNames& names) {
  thread_local Scratch scratch;
  return RatioSearch(title, names, scratch).run();
}
