#ifndef PELKOR_READER_DOCUMENT_READER_H_
#define PELKOR_READER_DOCUMENT_READER_H_

#include <memory>
#include <string>
#include <vector>

#include "reader/table_document.h"

// The one way in for callers: opens the document at `path` with the reader its content calls for
// (a Word document, an OpenDocument text in a package or a flat file), never by its name.
// Every failure is a Failure with a Hungarian message that names the path and the cause. Where
// the content tells nothing (a missing, empty or foreign file), the message speaks of the kind of
// document the path's extension promises: an OpenDocument text for .odt, .ott and .fodt, a Word
// document otherwise.
std::unique_ptr<TableDocument> open_document(const std::string& path);

// Every table of the document at `path`, whole. For tools and tests; the conversion streams.
std::vector<Table> read_document_tables(const std::string& path);

#endif  // PELKOR_READER_DOCUMENT_READER_H_
