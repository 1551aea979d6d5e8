#ifndef PELKOR_READER_PACKAGE_DOCUMENT_FILE_H_
#define PELKOR_READER_PACKAGE_DOCUMENT_FILE_H_

#include <cstdio>
#include <memory>
#include <string>

#include "reader/document_failure.h"
#include "reader/package/file_sniffing.h"

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens the document file at `path` for reading, telling apart the ways in which a path can fail
// to be one: missing, unreadable, a folder, a device or pipe. Failures speak of a `format`
// document.
FileHandle open_document_file(const std::string& path, DocumentFormat format);

// Refuses a file that holds no package of any format the reader knows, naming what it is where
// its bytes tell (then in the words of the format it belongs to), and otherwise in the words of
// `format`, the format the user meant to give.
[[noreturn]] void refuse_foreign_file(const std::string& path, FileKind kind,
                                      DocumentFormat format);

#endif  // PELKOR_READER_PACKAGE_DOCUMENT_FILE_H_
