#ifndef PELKOR_REVIEW_THUMBNAIL_HTML_H_
#define PELKOR_REVIEW_THUMBNAIL_HTML_H_

#include <string>

// The page's img element for the picture file at `path`, `name` as its alt text: its thumbnail
// inside the page (picture_source.h). A picture that cannot be decoded is linked instead, and a
// mark under it says so, with the reason in its title, since that picture will not travel with
// the page.
std::string thumbnail_html(const std::string& path, const std::string& page_folder,
                           const std::string& name);

#endif  // PELKOR_REVIEW_THUMBNAIL_HTML_H_
