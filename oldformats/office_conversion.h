#ifndef PELKOR_OLDFORMATS_OFFICE_CONVERSION_H_
#define PELKOR_OLDFORMATS_OFFICE_CONVERSION_H_

#include <chrono>
#include <string>

#include "oldformats/scratch_folder.h"
#include "reader/document_failure.h"

// Has the LibreOffice `program` save the document at `path`, of the old `format` (kWord97 or
// kRtf), as a .docx in `scratch`, and returns the .docx's path. The document is copied into
// `scratch` under a fixed name first, so that no name of the user's (blanks, accents, a leading
// hyphen) reaches the command line, and LibreOffice's lock file lands there instead of beside the
// document. Every failure is a Failure that names `path` in the words of `format`: a program that
// does not start, a conversion that ends without a .docx, one that outlives `time_limit`.
std::string convert_to_docx(const std::string& path, DocumentFormat format,
                            const std::string& program, const ScratchFolder& scratch,
                            std::chrono::milliseconds time_limit);

#endif  // PELKOR_OLDFORMATS_OFFICE_CONVERSION_H_
