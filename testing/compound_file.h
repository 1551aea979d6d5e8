#ifndef PELKOR_TESTING_COMPOUND_FILE_H_
#define PELKOR_TESTING_COMPOUND_FILE_H_

#include <string>
#include <utility>
#include <vector>

// The bytes of a minimal OLE2 compound file (version 3, 512-byte sectors) holding the given
// streams in its root storage: the container of Word 97 documents and of password-protected
// Office documents. Streams shorter than 4096 bytes are padded with zeros so that all of them live
// in ordinary sectors and no mini stream is needed. The whole file must fit one FAT sector (about
// 60 KiB of streams).
std::string compound_file(const std::vector<std::pair<std::string, std::string>>& streams);

#endif  // PELKOR_TESTING_COMPOUND_FILE_H_
