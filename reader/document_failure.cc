#include "reader/document_failure.h"

const char kResaveAdvice[] =
    "Ha a Word meg tudja nyitni, mentsd el újra .docx formátumban, és próbáld újra.";

namespace {

const FormatWords kWordWords = {
    "A Word dokumentum nem nyitható meg: ",
    "Word dokumentum",
    "a Word",
    kResaveAdvice,
    "Mentsd el újra a Wordben jelszó nélkül, .docx formátumban.",
    "Válaszd ki a könyvek táblázatait tartalmazó .docx fájlt.",
};

const FormatWords kOpenDocumentWords = {
    "Az OpenDocument dokumentum nem nyitható meg: ",
    "OpenDocument dokumentum",
    "a LibreOffice",
    "Ha a LibreOffice meg tudja nyitni, mentsd el újra .odt formátumban, és próbáld újra.",
    "Mentsd el újra a LibreOffice-ban jelszó nélkül, .odt formátumban.",
    "Válaszd ki a könyvek táblázatait tartalmazó .odt fájlt.",
};

}  // namespace

const FormatWords& words_of(DocumentFormat format) {
  return format == DocumentFormat::kOpenDocument ? kOpenDocumentWords : kWordWords;
}

Failure document_failure(DocumentFormat format, const std::string& path, const std::string& cause,
                         const std::string& advice) {
  std::string message = words_of(format).opening + path + "\n" + cause;
  if (!advice.empty()) message += "\n" + advice;
  return Failure(message);
}

Failure docx_failure(const std::string& path, const std::string& cause,
                     const std::string& advice) {
  return document_failure(DocumentFormat::kWord, path, cause, advice);
}
