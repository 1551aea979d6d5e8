#ifndef PELKOR_BASE_FILE_ERROR_H_
#define PELKOR_BASE_FILE_ERROR_H_

#include <string>

// The cause of a failed file operation in Hungarian, one sentence ending in a full stop, for the
// messages that name the file ("Az XML fájl nem hozható létre: {path}\n{cause}"). Error numbers
// without a Hungarian text keep the system's words behind "rendszerhiba: ".
std::string file_error_cause(int error);

// The same for a file opened to be read, where a missing name is the file itself, not a folder
// on its way as when a file is made.
std::string file_read_error_cause(int error);

#endif  // PELKOR_BASE_FILE_ERROR_H_
