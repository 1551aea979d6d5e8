#ifndef PELKOR_OLDFORMATS_CONVERTED_DOCUMENT_H_
#define PELKOR_OLDFORMATS_CONVERTED_DOCUMENT_H_

#include <memory>
#include <string>

#include "oldformats/scratch_folder.h"
#include "reader/table_document.h"

// A document of an old format, read through the .docx that LibreOffice made of it in `scratch`.
// It tells its original format, its failures name the original file in that format's words
// instead of the .docx, and the scratch folder goes with it.
class ConvertedDocument : public TableDocument {
 public:
  // Opens the .docx at `docx_path` inside `scratch`, made of `original_path`.
  ConvertedDocument(const std::string& original_path, DocumentFormat original_format,
                    std::unique_ptr<ScratchFolder> scratch, const std::string& docx_path);
  ~ConvertedDocument() override;

  void read_tables(TableVisitor& visitor) override;
  DocumentFormat format() const override { return original_format_; }

 private:
  [[noreturn]] void rethrow_as_original(const Failure& failure) const;

  std::string original_path_;
  DocumentFormat original_format_;
  std::string docx_path_;
  std::unique_ptr<ScratchFolder> scratch_;
  std::unique_ptr<TableDocument> docx_;  // goes before the folder that holds its file
};

#endif  // PELKOR_OLDFORMATS_CONVERTED_DOCUMENT_H_
