#ifndef PELKOR_READER_WORD_DOCX_READER_H_
#define PELKOR_READER_WORD_DOCX_READER_H_

#include <memory>
#include <string>
#include <vector>

#include "reader/table_document.h"

class ZipPackage;

// An open Word document (.docx, .docm, .dotx, transitional or Strict). Opening checks the package
// and locates its main part; the tables are then read as the part is inflated, never held whole.
// Every failure is a Failure with a Hungarian message that names the path and the cause.
class DocxDocument : public TableDocument {
 public:
  explicit DocxDocument(const std::string& path);
  // The Word document at `path` whose package the caller has already opened, so that a document
  // recognized by its content is not opened twice.
  DocxDocument(const std::string& path, std::unique_ptr<ZipPackage> package);
  ~DocxDocument() override;
  DocxDocument(const DocxDocument&) = delete;
  DocxDocument& operator=(const DocxDocument&) = delete;

  // Walks the main part once, calling the visitor for every table of the body.
  void read_tables(TableVisitor& visitor) override;
  DocumentFormat format() const override { return DocumentFormat::kWord; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Every table of the document at `path`, whole. For tools and tests; the conversion streams.
std::vector<Table> read_docx_tables(const std::string& path);

#endif  // PELKOR_READER_WORD_DOCX_READER_H_
