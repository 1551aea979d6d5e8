#ifndef PELKOR_CONVERSION_ISBN_NEAR_MARKER_H_
#define PELKOR_CONVERSION_ISBN_NEAR_MARKER_H_

#include <string_view>

// Whether a description row's text holds what a librarian meant as the ISBN marker but which is
// not "ISBN:" as the marker (isbn_marker.h) reads it: the word "ISBN" in any case, not inside
// another word, perhaps with "10", "13" or "szám" behind it ("ISBN-13", "ISBN13", "ISBN szám",
// "ISBN-szám"), then perhaps white space and ISBN separators (isbn_separator.h), then a colon or a
// decimal digit: "ISBN 978...", "isbn:", "Isbn:", "ISBN-13:", "ISBN szám:", "ISBN :". Letters
// compare without regard to case. "ISBN:" itself, in exactly this case and right behind the word,
// never counts, whatever follows it.
bool has_near_isbn_marker(std::string_view text);

#endif  // PELKOR_CONVERSION_ISBN_NEAR_MARKER_H_
