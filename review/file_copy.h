#ifndef PELKOR_REVIEW_FILE_COPY_H_
#define PELKOR_REVIEW_FILE_COPY_H_

#include <string>

#include "base/same_contents.h"  // same_file_contents, which the copies use

// Copies `source` to the new file `target`, which must not exist yet: an existing file is never
// replaced. On failure the half-written target is removed and a Failure names both files.
void copy_file_exclusive(const std::string& source, const std::string& target);

#endif  // PELKOR_REVIEW_FILE_COPY_H_
