#ifndef PELKOR_CONVERSION_ISBN_MARKER_H_
#define PELKOR_CONVERSION_ISBN_MARKER_H_

#include <optional>
#include <string>
#include <string_view>

// The ISBN marker of a description row: "ISBN:" in exactly this case, then white space (possibly
// none, line feeds included), then one or more decimal digits of any script, taken as far as they
// go. The first position at which the whole marker fits is the one found; an "ISBN:" that no digit
// follows is ordinary text.
struct IsbnMarker {
  size_t start;        // byte offset of "ISBN:" in the text
  std::string digits;  // the digit run, unchanged (full-width digits stay full-width)
};

std::optional<IsbnMarker> find_isbn_marker(std::string_view text);

#endif  // PELKOR_CONVERSION_ISBN_MARKER_H_
