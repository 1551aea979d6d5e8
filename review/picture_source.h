#ifndef PELKOR_REVIEW_PICTURE_SOURCE_H_
#define PELKOR_REVIEW_PICTURE_SOURCE_H_

#include <cstddef>
#include <string>
#include <string_view>

// Pictures smaller than this are put into the page itself, so that the covers one usually checks
// (small thumbnails) still show when the page is mailed or moved away from the folder; larger ones
// are linked, so that a catalogue of big scans does not give a page of hundreds of megabytes.
constexpr size_t kEmbeddedPictureLimit = 64 * 1024;

// The MIME type of a JPEG, PNG, GIF, WebP or BMP picture told from its first bytes; empty for
// anything else.
std::string_view picture_mime_type(std::string_view bytes);

// The src of a thumbnail for the file at `path`: a data: URI when it is a regular file below the
// limit whose bytes are a known picture, otherwise a relative URL from the page's folder. Never
// fails: a file that cannot be read is linked, and the browser shows what it finds.
std::string picture_source(const std::string& path, const std::string& page_folder);

#endif  // PELKOR_REVIEW_PICTURE_SOURCE_H_
