#ifndef PELKOR_READER_WORD_ROW_ASSEMBLER_H_
#define PELKOR_READER_WORD_ROW_ASSEMBLER_H_

#include <string>
#include <vector>

#include "reader/word/docx_reader.h"

// How a cell takes part in a vertical merge (w:vMerge).
enum class VerticalMerge { kNone, kRestart, kContinue };

// Lays the cells of a table's rows out on the table grid, one entry per grid column, so that
// entry k of every row is the same visual column:
// - w:gridBefore and w:gridAfter give empty entries before and after the cells;
// - a cell spanning n columns gives its text and n-1 empty entries;
// - a cell that continues a vertical merge open in its column gives empty entries; one with no
//   merge open above it is an ordinary cell and keeps its text.
// Only the merge state of each grid column is kept between rows, so a table costs time in
// proportion to its size.
class RowAssembler {
 public:
  void begin_table();
  void begin_row();
  void set_grid_before(long columns) { grid_before_ = columns; }
  void set_grid_after(long columns) { grid_after_ = columns; }
  void add_cell(std::string text, long span, VerticalMerge merge);
  // The finished row; valid until the next begin_row().
  const Row& finish_row();

 private:
  void place_leading_columns();
  void append_empty(long count);

  Row row_;
  std::vector<bool> merge_open_;  // per grid column: a vertical merge runs through it
  long grid_before_ = 0;
  long grid_after_ = 0;
  bool leading_placed_ = false;
};

#endif  // PELKOR_READER_WORD_ROW_ASSEMBLER_H_
