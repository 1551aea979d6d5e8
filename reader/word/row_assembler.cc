#include "reader/word/row_assembler.h"

#include <algorithm>

namespace {

// Word's grid has at most 63 columns. A damaged or hostile document may claim millions in one
// gridSpan; padding stops here so that such a row cannot take all memory.
constexpr size_t kMaxPaddedColumns = 4096;

}  // namespace

void RowAssembler::begin_table() { merge_open_.clear(); }

void RowAssembler::begin_row() {
  row_.clear();
  grid_before_ = 0;
  grid_after_ = 0;
  leading_placed_ = false;
}

void RowAssembler::append_empty(long count) {
  for (long i = 0; i < count && row_.size() < kMaxPaddedColumns; ++i) row_.emplace_back();
}

// Columns before the first cell hold no cell, so no merge runs through them.
void RowAssembler::place_leading_columns() {
  if (leading_placed_) return;
  leading_placed_ = true;
  size_t start = row_.size();
  append_empty(grid_before_);
  for (size_t column = start; column < row_.size() && column < merge_open_.size(); ++column)
    merge_open_[column] = false;
}

void RowAssembler::add_cell(std::string text, long span, VerticalMerge merge) {
  place_leading_columns();
  size_t column = row_.size();
  span = std::max(span, 1L);
  bool continues = merge == VerticalMerge::kContinue && column < merge_open_.size() &&
                   merge_open_[column];
  if (continues) text.clear();
  row_.push_back(std::move(text));
  append_empty(span - 1);
  // An orphan continuation starts a merge of its own that the rows below may continue.
  bool open = merge != VerticalMerge::kNone;
  if (merge_open_.size() < row_.size()) merge_open_.resize(row_.size(), false);
  for (size_t c = column; c < row_.size(); ++c) merge_open_[c] = open;
}

const Row& RowAssembler::finish_row() {
  place_leading_columns();
  size_t start = row_.size();
  append_empty(grid_after_);
  for (size_t column = start; column < row_.size() && column < merge_open_.size(); ++column)
    merge_open_[column] = false;
  return row_;
}
