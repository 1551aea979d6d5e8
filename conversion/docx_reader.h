#ifndef PELKOR_CONVERSION_DOCX_READER_H_
#define PELKOR_CONVERSION_DOCX_READER_H_

#include <memory>
#include <string>
#include <vector>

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

// An open Word document (.docx, .docm, .dotx, transitional or Strict). Opening checks the package
// and locates its main part; the tables are then read as the part is inflated, never held whole.
// Every failure is a Failure with a Hungarian message that names the path and the cause.
class DocxDocument {
 public:
  explicit DocxDocument(const std::string& path);
  ~DocxDocument();
  DocxDocument(const DocxDocument&) = delete;
  DocxDocument& operator=(const DocxDocument&) = delete;

  // Walks the main part once, calling the visitor for every table of the body.
  void read_tables(TableVisitor& visitor);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Every table of the document at `path`, whole. For tools and tests; the conversion streams.
std::vector<Table> read_docx_tables(const std::string& path);

#endif  // PELKOR_CONVERSION_DOCX_READER_H_
