#ifndef PELKOR_REVIEW_RELATIVE_URL_H_
#define PELKOR_REVIEW_RELATIVE_URL_H_

#include <string>

// A URL that leads from a page in `page_folder` to the file at `target`, for a page opened from
// the disk (file:). Every path segment is percent-encoded byte by byte, all but A-Z a-z 0-9 - . _ ~,
// so spaces, accents, '#', '?', '%' and ':' in names stay part of the path.
//
// The page's folder is taken as the browser sees it, by its path as given (made absolute, "." and
// ".." removed without following links), since the browser resolves "../" on that path. The
// target's folder is resolved on the disk, links included, where it exists.
std::string relative_file_url(const std::string& target, const std::string& page_folder);

// Percent-encodes one path segment as above.
std::string percent_encode_segment(const std::string& segment);

#endif  // PELKOR_REVIEW_RELATIVE_URL_H_
