#ifndef PELKOR_READER_TABLE_VISITOR_H_
#define PELKOR_READER_TABLE_VISITOR_H_

#include <string>
#include <vector>

// What every document reader hands on, whatever the format: tables, their rows, their cells.

// A row of a table as the reader lists it: one text per grid column, so that entry k of every
// row of a table is the same visual column. Texts are UTF-8, untrimmed.
using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// Receives the tables of a document while the reader streams through it, in document order.
// A visitor may throw; the reader stops and lets the exception through.
class TableVisitor {
 public:
  virtual ~TableVisitor() = default;
  virtual void begin_table() = 0;
  virtual void row(const Row& cells) = 0;
  virtual void end_table() = 0;
};

#endif  // PELKOR_READER_TABLE_VISITOR_H_
