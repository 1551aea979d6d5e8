#include "matching/gestalt_matcher.h"

#include <algorithm>

namespace {

// Characters of b that are too frequent to be looked up: only in texts of 200 or more, a
// character occurring more than |b| / 100 + 1 times.
std::array<bool, 256> popular_characters(std::string_view b,
                                         const std::array<uint32_t, 256>& counts) {
  std::array<bool, 256> popular{};
  if (b.size() < 200) return popular;
  size_t limit = b.size() / 100 + 1;
  for (size_t c = 0; c < 256; ++c) popular[c] = counts[c] > limit;
  return popular;
}

}  // namespace

void GestaltMatcher::set_second(std::string_view b) {
  b_ = b;
  std::array<uint32_t, 256> counts{};
  for (char ch : b) ++counts[static_cast<unsigned char>(ch)];
  std::array<bool, 256> popular = popular_characters(b, counts);

  first_position_[0] = 0;
  for (size_t c = 0; c < 256; ++c) {
    first_position_[c + 1] = first_position_[c] + (popular[c] ? 0 : counts[c]);
  }
  positions_.resize(first_position_[256]);
  std::array<uint32_t, 256> fill{};
  for (size_t j = 0; j < b.size(); ++j) {
    auto c = static_cast<unsigned char>(b[j]);
    if (popular[c]) continue;
    positions_[first_position_[c] + fill[c]++] = static_cast<uint32_t>(j);
  }

  run_length_.assign(b.size(), 0);
  row_stamp_.assign(b.size(), 0);
  next_stamp_ = 1;
}

GestaltMatcher::Run GestaltMatcher::longest_run(std::string_view a, const Ranges& r) {
  Run best{r.a_begin, r.b_begin, 0};
  // Rows of earlier searches carry smaller stamps; the gap of one keeps the first row of this
  // search from reading the last row of the previous one as its predecessor.
  uint64_t previous_row = next_stamp_++;
  for (size_t i = r.a_begin; i < r.a_end; ++i) {
    uint64_t row = next_stamp_++;
    auto c = static_cast<unsigned char>(a[i]);
    const uint32_t* first = positions_.data() + first_position_[c];
    const uint32_t* last = positions_.data() + first_position_[c + 1];
    const uint32_t* low = std::lower_bound(first, last, r.b_begin);
    const uint32_t* high = std::lower_bound(low, last, r.b_end);
    // Walking j downwards reads the run ending at j - 1 before this row overwrites it.
    for (const uint32_t* p = high; p != low;) {
      size_t j = *--p;
      size_t length = 1;
      if (j > r.b_begin && row_stamp_[j - 1] == previous_row) length = run_length_[j - 1] + 1;
      run_length_[j] = static_cast<uint32_t>(length);
      row_stamp_[j] = row;
      size_t a_begin = i + 1 - length;
      // Longest first, then smallest i; within this row a later j is a smaller one.
      if (length > best.length || (length == best.length && a_begin == best.a_begin)) {
        best = {a_begin, j + 1 - length, length};
      }
    }
    previous_row = row;
  }

  // Widening takes in popular characters too, and starts from the empty run at the start of
  // the ranges when no run was found.
  while (best.a_begin > r.a_begin && best.b_begin > r.b_begin &&
         a[best.a_begin - 1] == b_[best.b_begin - 1]) {
    --best.a_begin;
    --best.b_begin;
    ++best.length;
  }
  while (best.a_begin + best.length < r.a_end && best.b_begin + best.length < r.b_end &&
         a[best.a_begin + best.length] == b_[best.b_begin + best.length]) {
    ++best.length;
  }
  return best;
}

size_t GestaltMatcher::matching_characters(std::string_view a) {
  size_t matched = 0;
  pending_.clear();
  pending_.push_back({0, a.size(), 0, b_.size()});
  while (!pending_.empty()) {
    Ranges r = pending_.back();
    pending_.pop_back();
    if (r.a_begin == r.a_end || r.b_begin == r.b_end) continue;
    Run run = longest_run(a, r);
    if (run.length == 0) continue;
    matched += run.length;
    pending_.push_back({r.a_begin, run.a_begin, r.b_begin, run.b_begin});
    pending_.push_back({run.a_begin + run.length, r.a_end, run.b_begin + run.length, r.b_end});
  }
  return matched;
}
