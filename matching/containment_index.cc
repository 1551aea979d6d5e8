/*
 * Narrows substring searches between a title and many stems to those that share a three-character
 * run with it. The constructor numbers the runs and builds two tables, each a row of offsets into
 * one flat array: all stems per run, and each longer stem once under its rarest run. A lookup
 * settles an equal stem first, then collects candidates from both tables, confirms them by
 * substring search and sorts them into listing order. Titles too short to have a run are compared
 * with every stem instead.
 */
#include "matching/containment_index.h"

#include <algorithm>

namespace {

constexpr uint32_t kRunCodes = kFoldedAlphabetSize * kFoldedAlphabetSize * kFoldedAlphabetSize;

// The distinct three-character runs of a folded text, as numbers below kRunCodes, in the order
// in which they first occur. A set of all run numbers, emptied again after each text, tells
// repeats apart without sorting.
void distinct_runs(std::string_view text, std::vector<uint32_t>& codes) {
  thread_local std::vector<uint64_t> seen((kRunCodes + 63) / 64, 0);
  codes.clear();
  // Adding to k, not subtracting from the size, keeps texts under three characters from wrapping
  // around; they give no codes. "anana" gives ana and nan, its second ana being skipped.
  for (size_t k = 0; k + 3 <= text.size(); ++k) {
    auto code = static_cast<uint32_t>(
        (folded_index(text[k]) * kFoldedAlphabetSize + folded_index(text[k + 1])) *
            kFoldedAlphabetSize +
        folded_index(text[k + 2]));
    uint64_t bit = uint64_t{1} << (code % 64);
    if (seen[code / 64] & bit) continue;
    seen[code / 64] |= bit;
    codes.push_back(code);
  }
  // Clears only the bits this text set, so the cost follows its length and not kRunCodes. A bit
  // left behind would hide that run from the next text on this thread.
  for (uint32_t code : codes) seen[code / 64] &= ~(uint64_t{1} << (code % 64));
}

bool holds_run(const std::vector<uint64_t>& runs, uint32_t code) {
  return (runs[code / 64] >> (code % 64)) & 1;
}

}  // namespace

ContainmentIndex::ContainmentIndex(const FoldedNames& names)
    : names_(names), equal_(names.stems) {
  // Counting, then filling in listing order, leaves every list ascending.
  std::vector<uint32_t> codes;
  // Counts go one slot late so that the running sum turns them into starts: counts 2, 0, 3 become
  // offsets 0, 2, 2, 5, and the third run owns entries 2 to 4.
  holding_.offsets.assign(kRunCodes + 1, 0);
  for (const std::string& stem : names.stems) {
    distinct_runs(stem, codes);
    for (uint32_t code : codes) ++holding_.offsets[code + 1];
  }
  for (uint32_t code = 0; code < kRunCodes; ++code)
    holding_.offsets[code + 1] += holding_.offsets[code];
  holding_.entries.resize(holding_.offsets[kRunCodes]);
  std::vector<uint32_t> next(holding_.offsets.begin(), holding_.offsets.end() - 1);
  std::vector<uint32_t> keys(names.size());
  checked_runs_.resize(names.size());
  filed_.offsets.assign(kRunCodes + 1, 0);
  for (size_t index = 0; index < names.size(); ++index) {
    distinct_runs(names.stems[index], codes);
    for (uint32_t code : codes) holding_.entries[next[code]++] = static_cast<uint32_t>(index);
    if (codes.empty()) {
      short_stems_.push_back(static_cast<uint32_t>(index));
      continue;
    }
    size_t rarest = std::min<size_t>(codes.size(), 4);
    // Compares list lengths through the offsets of holding_, which must be summed up by now.
    std::partial_sort(codes.begin(), codes.begin() + static_cast<ptrdiff_t>(rarest), codes.end(),
                      [&](uint32_t x, uint32_t y) {
                        return holding_.offsets[x + 1] - holding_.offsets[x] <
                               holding_.offsets[y + 1] - holding_.offsets[y];
                      });
    keys[index] = codes[0];
    // With two runs, rarest is 2 and all three slots take codes[1]; with one run they repeat
    // codes[0], a test that then passes by itself.
    for (size_t k = 0; k < 3; ++k) checked_runs_[index][k] = codes[std::min(k + 1, rarest - 1)];
    ++filed_.offsets[keys[index] + 1];
  }
  for (uint32_t code = 0; code < kRunCodes; ++code)
    filed_.offsets[code + 1] += filed_.offsets[code];
  filed_.entries.resize(filed_.offsets[kRunCodes]);
  next.assign(filed_.offsets.begin(), filed_.offsets.end() - 1);
  for (size_t index = 0; index < names.size(); ++index) {
    // Must skip the same stems as the empty codes above: their key is still 0, and filing them
    // would overrun the space counted for run 0.
    if (names.stems[index].size() >= 3)
      filed_.entries[next[keys[index]]++] = static_cast<uint32_t>(index);
  }
}

// A text can only lie inside another that is at least as long and holds all its characters;
// the two tests spare most substring searches.
bool ContainmentIndex::stem_in_title(size_t index, std::string_view title,
                                     uint64_t title_set) const {
  return names_.lengths[index] != 0 && names_.lengths[index] <= title.size() &&
         (names_.character_sets[index] & ~title_set) == 0 &&
         title.find(names_.stems[index]) != std::string_view::npos;
}

// An empty title would pass for every stem; CoverMatcher::match sends such titles to the written
// form instead.
bool ContainmentIndex::title_in_stem(size_t index, std::string_view title,
                                     uint64_t title_set) const {
  return title.size() <= names_.lengths[index] &&
         (title_set & ~names_.character_sets[index]) == 0 &&
         std::string_view(names_.stems[index]).find(title) != std::string_view::npos;
}

// Stems that both lie in the title and hold it equal it, and the lookup has found none such: no
// stem is added twice.

void ContainmentIndex::add_by_scanning(std::string_view title, uint64_t title_set,
                                       std::vector<size_t>& fits) const {
  for (size_t index = 0; index < names_.size(); ++index) {
    if (stem_in_title(index, title, title_set) || title_in_stem(index, title, title_set))
      fits.push_back(index);
  }
}

void ContainmentIndex::add_stems_in_title(std::string_view title, uint64_t title_set,
                                          const std::vector<uint32_t>& codes,
                                          const std::vector<uint64_t>& runs,
                                          std::vector<size_t>& fits) const {
  // This title has at least three characters, so a short stem can lie in it but never hold it.
  for (uint32_t index : short_stems_) {
    if (stem_in_title(index, title, title_set)) fits.push_back(index);
  }
  // The codes are distinct and each stem is filed under one of them, so a stem comes up at most
  // once.
  for (uint32_t code : codes) {
    for (uint32_t k = filed_.offsets[code]; k < filed_.offsets[code + 1]; ++k) {
      uint32_t index = filed_.entries[k];
      const std::array<uint32_t, 3>& checked = checked_runs_[index];
      if (!holds_run(runs, checked[0]) || !holds_run(runs, checked[1]) ||
          !holds_run(runs, checked[2]))
        continue;
      if (stem_in_title(index, title, title_set)) fits.push_back(index);
    }
  }
}

void ContainmentIndex::add_stems_holding_title(std::string_view title, uint64_t title_set,
                                               const std::vector<uint32_t>& codes,
                                               std::vector<size_t>& fits) const {
  // Needs at least one code, which a title of three characters or more has. Any of its runs would
  // lead to all holders; the rarest gives the shortest list.
  uint32_t rarest = *std::min_element(codes.begin(), codes.end(), [&](uint32_t x, uint32_t y) {
    return holding_.size(x) < holding_.size(y);
  });
  for (uint32_t k = holding_.offsets[rarest]; k < holding_.offsets[rarest + 1]; ++k) {
    if (title_in_stem(holding_.entries[k], title, title_set)) fits.push_back(holding_.entries[k]);
  }
}

std::optional<CoverMatch> ContainmentIndex::match(std::string_view title) const {
  // A name that passes both tests counts as its stem lying in the title, as in a plain scan.
  if (std::optional<size_t> equal = equal_.first_equal(title))
    return CoverMatch{*equal, MatchKind::kStemInTitle, 0, 0};
  uint64_t title_set = folded_character_set(title);
  thread_local std::vector<size_t> fits;
  fits.clear();
  if (title.size() < 3) {
    add_by_scanning(title, title_set, fits);
  } else {
    thread_local std::vector<uint32_t> codes;
    thread_local std::vector<uint64_t> runs((kRunCodes + 63) / 64, 0);
    distinct_runs(title, codes);
    for (uint32_t code : codes) runs[code / 64] |= uint64_t{1} << (code % 64);
    add_stems_in_title(title, title_set, codes, runs, fits);
    // Must come after the filed stems are checked and while codes still lists this title's runs,
    // so that the set is empty for the next title.
    for (uint32_t code : codes) runs[code / 64] &= ~(uint64_t{1} << (code % 64));
    add_stems_holding_title(title, title_set, codes, fits);
    // Candidates arrive by run, not by position, yet the lowest position has to win.
    std::sort(fits.begin(), fits.end());
  }
  if (fits.empty()) return std::nullopt;
  return first_of_fits(fits, stem_in_title(fits[0], title, title_set) ? MatchKind::kStemInTitle
                                                                      : MatchKind::kTitleInStem);
}
