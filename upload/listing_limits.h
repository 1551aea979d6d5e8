#ifndef PELKOR_UPLOAD_LISTING_LIMITS_H_
#define PELKOR_UPLOAD_LISTING_LIMITS_H_

#include <cstddef>

// A covers folder holds a picture for each book of a library: far below these. A listing that
// goes beyond is a broken or hostile server, ended before it fills the memory.
constexpr size_t kMaxListingEntries = 1'000'000;
constexpr size_t kMaxListingBytes = size_t{256} << 20;  // of names, or of an FTP listing's text

#endif  // PELKOR_UPLOAD_LISTING_LIMITS_H_
