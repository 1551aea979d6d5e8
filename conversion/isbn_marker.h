#ifndef PELKOR_CONVERSION_ISBN_MARKER_H_
#define PELKOR_CONVERSION_ISBN_MARKER_H_

#include <optional>
#include <string>
#include <string_view>

// The ISBN marker of a description row: "ISBN:" in exactly this case, then white space (possibly
// none, line feeds included), then one or more decimal digits of any script, taken as far as they
// go. The first position at which the whole marker fits is the one found; an "ISBN:" that no digit
// follows is ordinary text.
//
// Catalogues write ISBNs in groups ("978-963-415-215-6", "0 8044 2957 X"), so a first run of
// fewer than ten digits is followed through single separators (hyphen-minus, hyphen, non-breaking
// hyphen, space, no-break space) and the digit runs behind them, and the longest such chain that
// is a whole ISBN (isbn_check.h) is the ISBN, its separators dropped. An ISBN-10 may end in "X" or
// "x", directly behind its ninth digit or behind one separator, when no letter or digit follows
// it. Otherwise, and always for a first run of ten digits or more, the ISBN is the first run, so a
// mistyped ISBN keeps what it gave before.
struct IsbnMarker {
  size_t start;        // byte offset of "ISBN:" in the text
  std::string digits;  // the ISBN: its digits unchanged (full-width stay full-width), perhaps an X
};

std::optional<IsbnMarker> find_isbn_marker(std::string_view text);

#endif  // PELKOR_CONVERSION_ISBN_MARKER_H_
