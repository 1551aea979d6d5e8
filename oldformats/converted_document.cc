#include "oldformats/converted_document.h"

#include "reader/document_reader.h"

ConvertedDocument::ConvertedDocument(const std::string& original_path,
                                     DocumentFormat original_format,
                                     std::unique_ptr<ScratchFolder> scratch,
                                     const std::string& docx_path)
    : original_path_(original_path),
      original_format_(original_format),
      docx_path_(docx_path),
      scratch_(std::move(scratch)) {
  try {
    docx_ = open_document(docx_path_);
  } catch (const Failure& failure) {
    rethrow_as_original(failure);
  }
}

ConvertedDocument::~ConvertedDocument() = default;

void ConvertedDocument::read_tables(TableVisitor& visitor) {
  try {
    docx_->read_tables(visitor);
  } catch (const Failure& failure) {
    rethrow_as_original(failure);
  }
}

// The reader speaks of the .docx in the scratch folder, which the user never saw: its first
// line becomes that of the original document, and any other mention of the .docx names the
// original.
void ConvertedDocument::rethrow_as_original(const Failure& failure) const {
  std::string message = failure.what();
  const std::string docx_opening = words_of(DocumentFormat::kWord).opening + docx_path_;
  if (message.rfind(docx_opening, 0) == 0) {
    message.replace(0, docx_opening.size(), words_of(original_format_).opening + original_path_);
  }
  for (size_t at = message.find(docx_path_); at != std::string::npos;
       at = message.find(docx_path_, at + original_path_.size())) {
    message.replace(at, docx_path_.size(), original_path_);
  }
  throw Failure(message);
}
