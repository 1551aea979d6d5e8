#include "reader/odf/odf_row_builder.h"

#include <algorithm>

void OdfRowBuilder::begin_row() {
  row_.clear();
  spanned_ahead_ = 0;
}

void OdfRowBuilder::append_empty(uint64_t count) {
  for (uint64_t i = 0; i < count && row_.size() < kMaxColumns; ++i) row_.emplace_back();
}

// Columns that a cell above still covers, where the writer put no covered cell, stand before the
// next cell.
void OdfRowBuilder::skip_covered_columns() {
  while (row_.size() < rows_left_.size() && rows_left_[row_.size()] > 0 &&
         row_.size() < kMaxColumns)
    row_.emplace_back();
}

void OdfRowBuilder::add_cell(std::string text, uint64_t span, uint64_t rows, uint64_t repeat) {
  span = std::max<uint64_t>(span, 1);
  repeat = std::max<uint64_t>(repeat, 1);
  for (uint64_t copy = 0; copy < repeat; ++copy) {
    if (copy > 0 && (row_.size() >= kMaxColumns || !budget_.take(text.size()))) break;
    skip_covered_columns();
    size_t column = row_.size();
    if (copy + 1 == repeat)
      row_.push_back(std::move(text));
    else
      row_.push_back(text);
    append_empty(span - 1);
    // Like the padding, the columns covered from above are kept track of up to kMaxColumns, so
    // that a row costs no more than that however wide the rows above it were.
    size_t end = std::min(row_.size(), kMaxColumns);
    if (rows > 1 && column < end) {
      if (rows_left_.size() < end) rows_left_.resize(end, 0);
      for (size_t c = column; c < end; ++c) rows_left_[c] = rows;
    }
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

// rows_left_ ends in a column still covered, or is empty: after the last row of every span it
// shrinks, so that rows below spans that have ended cost nothing here.
const Row& OdfRowBuilder::finish_row() {
  if (row_.size() < rows_left_.size()) append_empty(rows_left_.size() - row_.size());
  for (uint64_t& left : rows_left_)
    if (left > 0) --left;
  while (!rows_left_.empty() && rows_left_.back() == 0) rows_left_.pop_back();
  return row_;
}

uint64_t OdfRowBuilder::row_cost() const {
  uint64_t cost = (row_.size() + 1) * sizeof(std::string);
  for (const std::string& text : row_) cost += text.size();
  return cost;
}
