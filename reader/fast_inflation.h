#ifndef PELKOR_READER_FAST_INFLATION_H_
#define PELKOR_READER_FAST_INFLATION_H_

#include <functional>

#include "reader/package/zip_package.h"
#include "reader/table_visitor.h"

// Reads a document's main part inflated by ISA-L. Should the reading fail, the part is read once
// more through zlib, with nothing handed to the visitor, and the failure that reading meets is the
// one thrown: ISA-L may notice damage later than zlib and let the XML parser see the garbage, so
// only zlib's reading tells the failure the user would have seen from it. A failure thrown by the
// visitor itself passes on at once. `read` reads the part into the visitor it is given.
void read_inflating_fast(TableVisitor& visitor,
                         const std::function<void(TableVisitor&, Inflation)>& read);

#endif  // PELKOR_READER_FAST_INFLATION_H_
