#include "reader/odf/odf_row_builder.h"

#include <algorithm>

void OdfRowBuilder::begin_row() {
  row_.clear();
  spanned_ahead_ = 0;
}

void OdfRowBuilder::append_empty(uint64_t count) {
  for (uint64_t i = 0; i < count && row_.size() < kMaxColumns; ++i) row_.emplace_back();
}

void OdfRowBuilder::add_cell(std::string text, uint64_t span, uint64_t repeat) {
  span = std::max<uint64_t>(span, 1);
  repeat = std::max<uint64_t>(repeat, 1);
  for (uint64_t copy = 0; copy < repeat; ++copy) {
    if (copy > 0 && (row_.size() >= kMaxColumns || !budget_.take(text.size()))) break;
    if (copy + 1 == repeat)
      row_.push_back(std::move(text));
    else
      row_.push_back(text);
    append_empty(span - 1);
    // A saturating sum: spans near the integer limit add up without wrapping around.
    spanned_ahead_ = std::min(spanned_ahead_ + std::min(span - 1, uint64_t{1} << 62),
                              uint64_t{1} << 62);
  }
}

void OdfRowBuilder::add_covered_cell(uint64_t repeat) {
  repeat = std::max<uint64_t>(repeat, 1);
  uint64_t filled = std::min(repeat, spanned_ahead_);
  spanned_ahead_ -= filled;
  repeat -= filled;
  if (repeat == 0) return;
  row_.emplace_back();
  append_empty(repeat - 1);
}

uint64_t OdfRowBuilder::row_cost() const {
  uint64_t cost = (row_.size() + 1) * sizeof(std::string);
  for (const std::string& text : row_) cost += text.size();
  return cost;
}
