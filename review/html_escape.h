#ifndef PELKOR_REVIEW_HTML_ESCAPE_H_
#define PELKOR_REVIEW_HTML_ESCAPE_H_

#include <string>
#include <string_view>

// Text from the document or the cover folder, made safe for an HTML page that is also
// well-formed XML: & < > " ' become references, so nothing in it can become markup, also inside
// an attribute value in either kind of quotes. Bytes that are not valid UTF-8 and characters that
// XML 1.0 forbids (control characters other than tab, line feed and carriage return, U+FFFE,
// U+FFFF) become U+FFFD, so that a hostile file name cannot break the page for a strict reader.
std::string html_escape(std::string_view text);

#endif  // PELKOR_REVIEW_HTML_ESCAPE_H_
