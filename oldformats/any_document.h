#ifndef PELKOR_OLDFORMATS_ANY_DOCUMENT_H_
#define PELKOR_OLDFORMATS_ANY_DOCUMENT_H_

#include <memory>
#include <string>
#include <vector>

#include "oldformats/office_options.h"
#include "reader/table_document.h"

// The one way in for the conversion and the front ends: opens the document at `path` whatever
// its format. A Word 97-2003 document (a compound file with a WordDocument stream) or an RTF
// file, told by content as the reader tells them, is saved as a .docx by LibreOffice in a private
// temporary folder and read from there as any .docx is; the folder goes with the returned
// document, or at once when opening fails. Everything else goes to the reader's open_document.
//
// Failures are Failures with a Hungarian text that names `path`: those of the reader, a
// password-protected or damaged .doc, and a conversion that fails or outlives the time limit.
// Without LibreOffice the reader's refusal of the old format stands, with the advice to install
// LibreOffice Writer.
std::unique_ptr<TableDocument> open_any_document(const std::string& path,
                                                 const OfficeOptions& options = {});

// Every table of the document at `path`, whole, for `--tables` and tests.
std::vector<Table> read_any_document_tables(const std::string& path,
                                            const OfficeOptions& options = {});

// The line added to the refusal of an old format when LibreOffice is not installed.
extern const char kInstallOfficeAdvice[];

#endif  // PELKOR_OLDFORMATS_ANY_DOCUMENT_H_
