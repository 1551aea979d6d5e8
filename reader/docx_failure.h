#ifndef PELKOR_READER_DOCX_FAILURE_H_
#define PELKOR_READER_DOCX_FAILURE_H_

#include <string>

#include "base/failure.h"

// The reader's failures all read the same way: a first line that names the document, a second
// that says what is wrong with it, and sometimes a third that says what the user can do.
Failure docx_failure(const std::string& path, const std::string& cause,
                     const std::string& advice = "");

// The advice for a document that Word can still open: saving it again writes a clean package.
extern const char kResaveAdvice[];

#endif  // PELKOR_READER_DOCX_FAILURE_H_
