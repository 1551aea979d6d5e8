/*
 * Builds the Hungarian text of the reader's failures from one table of fixed phrases for each
 * format. document_failure gets its table from words_of, takes the opening phrase and adds the
 * path, the cause and any advice; docx_failure does the same with the format fixed to Word. Both
 * return the Failure, so the throw is left to the caller.
 */
#include "reader/document_failure.h"

const char kResaveAdvice[] =
    "Ha a Word meg tudja nyitni, mentsd el újra .docx formátumban, és próbáld újra.";

namespace {

// The initializers go by position in the order of FormatWords, and every field is a const char*,
// so two swapped lines would still compile. The opening ends in a space because the path follows
// it directly.
const FormatWords kWordWords = {
    "A Word dokumentum nem nyitható meg: ",
    "Word dokumentum",
    "a Word dokumentum",
    "a Word",
    kResaveAdvice,
    "Mentsd el újra a Wordben jelszó nélkül, .docx formátumban.",
    "Válaszd ki a könyvek táblázatait tartalmazó .docx fájlt.",
};

const FormatWords kOpenDocumentWords = {
    "Az OpenDocument dokumentum nem nyitható meg: ",
    "OpenDocument dokumentum",
    "az OpenDocument dokumentum",
    "a LibreOffice",
    "Ha a LibreOffice meg tudja nyitni, mentsd el újra .odt formátumban, és próbáld újra.",
    "Mentsd el újra a LibreOffice-ban jelszó nélkül, .odt formátumban.",
    "Válaszd ki a könyvek táblázatait tartalmazó .odt fájlt.",
};

// The old formats are read through a .docx that LibreOffice makes of them; the advice is to make
// that .docx by hand.
const char kOldFormatResave[] =
    "Ha a Word vagy a LibreOffice meg tudja nyitni, mentsd el .docx formátumban, és próbáld újra.";

const FormatWords kWord97Words = {
    "A Word 97-2003 dokumentum nem nyitható meg: ",
    "Word 97-2003 dokumentum",
    "a Word 97-2003 dokumentum",
    "a Word",
    kOldFormatResave,
    "Mentsd el újra a Wordben jelszó nélkül, .docx formátumban.",
    "Válaszd ki a könyvek táblázatait tartalmazó .doc vagy .docx fájlt.",
};

const FormatWords kRtfWords = {
    "Az RTF dokumentum nem nyitható meg: ",
    "RTF dokumentum",
    "az RTF dokumentum",
    "a Word",
    kOldFormatResave,
    "Mentsd el újra a Wordben jelszó nélkül, .docx formátumban.",
    "Válaszd ki a könyvek táblázatait tartalmazó .rtf vagy .docx fájlt.",
};

}  // namespace

// The reference stays valid for the whole run. With no default in the switch, a compiler can warn
// when a new enumerator is not handled.
const FormatWords& words_of(DocumentFormat format) {
  switch (format) {
    case DocumentFormat::kOpenDocument: return kOpenDocumentWords;
    case DocumentFormat::kWord97: return kWord97Words;
    case DocumentFormat::kRtf: return kRtfWords;
    case DocumentFormat::kWord: break;
  }
  return kWordWords;
}

Failure document_failure(DocumentFormat format, const std::string& path, const std::string& cause,
                         const std::string& advice) {
  std::string message = words_of(format).opening + path + "\n" + cause;
  // Without advice no line break is added, so the message ends with the cause.
  if (!advice.empty()) message += "\n" + advice;
  return Failure(message);
}

Failure docx_failure(const std::string& path, const std::string& cause,
                     const std::string& advice) {
  return document_failure(DocumentFormat::kWord, path, cause, advice);
}
