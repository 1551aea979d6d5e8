#ifndef PELKOR_READER_TABLE_DOCUMENT_H_
#define PELKOR_READER_TABLE_DOCUMENT_H_

#include <vector>

#include "reader/document_failure.h"
#include "reader/table_visitor.h"

// An open document of any format. Opening checks what can be checked up front; the tables are
// then read as the document is unpacked, never held whole.
class TableDocument {
 public:
  virtual ~TableDocument() = default;

  // Walks the document once, calling the visitor for every table of its body.
  virtual void read_tables(TableVisitor& visitor) = 0;

  // What the content showed the document to be.
  virtual DocumentFormat format() const = 0;
};

// Every table of `document`, whole. For tools and tests; the conversion streams.
std::vector<Table> read_all_tables(TableDocument& document);

#endif  // PELKOR_READER_TABLE_DOCUMENT_H_
