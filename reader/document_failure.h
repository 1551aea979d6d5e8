#ifndef PELKOR_READER_DOCUMENT_FAILURE_H_
#define PELKOR_READER_DOCUMENT_FAILURE_H_

#include <string>

#include "base/failure.h"

// The formats of documents. The reader reads the first two; the old ones it recognizes and
// refuses, and oldformats/ reads them through LibreOffice. Each failure names the document as
// what it is.
enum class DocumentFormat {
  kWord,          // Office Open XML: .docx, .docm, .dotx
  kOpenDocument,  // .odt, .ott, .fodt
  kWord97,        // the binary Word 97-2003 format: .doc
  kRtf,           // Rich Text Format: .rtf
};

// The words in which the failures of one format speak of the document and of its program.
struct FormatWords {
  const char* opening;   // the first line, up to the path
  const char* document;  // what the document is: "Word dokumentum"
  const char* the_document;  // the same with its article: "a Word dokumentum"
  const char* program;   // who writes it, as a sentence's subject: "a Word"
  const char* resave;    // advice for a document that its program can still open
  const char* resave_without_password;
  const char* choose;    // advice to pick the right file
};
const FormatWords& words_of(DocumentFormat format);

// The reader's failures all read the same way: a first line that names the document, a second
// that says what is wrong with it, and sometimes a third that says what the user can do.
Failure document_failure(DocumentFormat format, const std::string& path, const std::string& cause,
                         const std::string& advice = "");

// A failure of a Word document.
Failure docx_failure(const std::string& path, const std::string& cause,
                     const std::string& advice = "");

// The advice for a document that Word can still open: saving it again writes a clean package.
extern const char kResaveAdvice[];

#endif  // PELKOR_READER_DOCUMENT_FAILURE_H_
