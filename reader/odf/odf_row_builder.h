#ifndef PELKOR_READER_ODF_ODF_ROW_BUILDER_H_
#define PELKOR_READER_ODF_ODF_ROW_BUILDER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "reader/odf/expansion_budget.h"
#include "reader/table_visitor.h"

// Lays the cells of an OpenDocument table row out one entry per grid column, as the Word reader
// does, so that entry k of every row is the same visual column:
// - a cell gives its text, and when it spans n columns, n-1 empty entries after it;
// - a covered cell gives an empty entry, unless it is one of the n-1 columns that a span to its
//   left has already given (writers put covered cells there, but not all of them do);
// - a cell repeated n times gives all that n times;
// - a column that a cell spanning rows above still covers gives an empty entry, also where the
//   writer put no covered cell for it (as Writer lays such a row out).
// Spans and repeats never make a row longer than kMaxColumns, and repeated copies of a text
// take their bytes from the document's budget: a hostile count costs neither memory nor time.
class OdfRowBuilder {
 public:
  // No real table comes near this; the Word reader pads rows up to the same bound.
  static constexpr size_t kMaxColumns = 4096;

  explicit OdfRowBuilder(ExpansionBudget& budget) : budget_(budget) {}

  void begin_table() { rows_left_.clear(); }
  void begin_row();
  // `rows`: the rows the cell spans (table:number-rows-spanned).
  void add_cell(std::string text, uint64_t span, uint64_t rows, uint64_t repeat);
  void add_covered_cell(uint64_t repeat);
  // Ends the row: places the columns that cells above still cover after its last cell.
  const Row& finish_row();
  // The finished row; valid until the next begin_row().
  const Row& row() const { return row_; }
  // What one more copy of the row would cost.
  uint64_t row_cost() const;

 private:
  void append_empty(uint64_t count);
  void skip_covered_columns();

  ExpansionBudget& budget_;
  Row row_;
  uint64_t spanned_ahead_ = 0;  // columns that spans to the left have given and covered cells fill
  // Per grid column: how many rows from the current one a cell above still covers.
  std::vector<uint64_t> rows_left_;
};

#endif  // PELKOR_READER_ODF_ODF_ROW_BUILDER_H_
