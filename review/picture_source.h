#ifndef PELKOR_REVIEW_PICTURE_SOURCE_H_
#define PELKOR_REVIEW_PICTURE_SOURCE_H_

#include <string>
#include <string_view>

// The page's thumbnail box (html_report_style.h). Every cover the page shows is decoded, scaled
// down to fit it and put into the page as a small JPEG, so that the page stands alone when it is
// mailed or moved away from the folder, and a catalogue of big scans still gives a page of a few
// kilobytes a book.
constexpr int kThumbnailWidth = 120;
constexpr int kThumbnailHeight = 170;
constexpr int kThumbnailQuality = 85;

// The MIME type of a JPEG, PNG, GIF, WebP or BMP picture told from its first bytes; empty for
// anything else.
std::string_view picture_mime_type(std::string_view bytes);

struct PictureSource {
  std::string src;      // the img element's src
  std::string failure;  // why no thumbnail could be made (a Hungarian sentence); empty when made
};

// The src of a thumbnail for the file at `path`: a data: URI of its JPEG thumbnail, or, when the
// picture cannot be decoded, a relative URL from the page's folder with the reason, and the
// browser shows what it finds there. Never fails.
PictureSource picture_source(const std::string& path, const std::string& page_folder);

#endif  // PELKOR_REVIEW_PICTURE_SOURCE_H_
