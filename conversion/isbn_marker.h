#ifndef PELKOR_CONVERSION_ISBN_MARKER_H_
#define PELKOR_CONVERSION_ISBN_MARKER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The ISBN marker of a description row: "ISBN:" in exactly this case, then white space (possibly
// none, line feeds included), then one or more decimal digits of any script, taken as far as they
// go. The first position at which the whole marker fits is the one found; an "ISBN:" that no digit
// follows is ordinary text.
//
// Catalogues write ISBNs in groups ("978-963-415-215-6", "0 8044 2957 X", "978–963–07–9730–6"),
// so a first run of digits is followed through single separators (isbn_separator.h) and the digit
// runs behind them, never past thirteen digits. An ISBN-10 may end in "X" or "x", directly behind
// its ninth digit or behind one separator, when no letter or digit follows it. Of these chains the
// ISBN is, its separators dropped:
//   - the longest that is a whole ISBN (isbn_check.h);
//   - failing that, the longest of thirteen digits, or of ten (the tenth perhaps an X), although
//     its check digit is wrong, so that a mistyped ISBN is read whole (and judged doubtful);
//   - failing that, the first run alone.
// A first run of ten, thirteen or more digits is taken as it is, never followed: one of ten or
// thirteen is already of an ISBN's length, written ungrouped, and one longer can grow into none.
// A first run of eleven or twelve digits is followed like a shorter one.
struct IsbnMarker {
  size_t start;        // byte offset of "ISBN:" in the text
  std::string digits;  // the ISBN: its digits unchanged (full-width stay full-width), perhaps an X
};

std::optional<IsbnMarker> find_isbn_marker(std::string_view text);

// The ISBNs of the markers that stand behind `first` (the one find_isbn_marker found in `text`),
// each read as that marker would be. A description that mentions another book's ISBN, or an
// earlier edition's, holds more than one, and which is the book's own only a reader can tell.
std::vector<std::string> later_isbn_markers(std::string_view text, const IsbnMarker& first);

#endif  // PELKOR_CONVERSION_ISBN_MARKER_H_
