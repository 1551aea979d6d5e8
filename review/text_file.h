#ifndef PELKOR_REVIEW_TEXT_FILE_H_
#define PELKOR_REVIEW_TEXT_FILE_H_

#include <string>

// Writes `text` as the whole content of the file at `path`, replacing an old file only once the
// new text is complete on the disk (base/file_replacement.h). Fails with a Hungarian message that
// starts with `what` (the file's role, "A HTML jelentés"), names the path and gives the cause;
// after a failed write it says that the file may be incomplete.
void write_text_file(const std::string& path, const std::string& text, const std::string& what);

#endif  // PELKOR_REVIEW_TEXT_FILE_H_
