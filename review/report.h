#ifndef PELKOR_REVIEW_REPORT_H_
#define PELKOR_REVIEW_REPORT_H_

#include <string>

#include "conversion/book_extraction.h"
#include "matching/cover_matcher.h"

// How a cover was chosen, as the report shows it: "fájlnév a címben" (the file name lies in the
// title), "cím a fájlnévben" (the title lies in the file name), "ISBN a fájlnévben" (the picture is
// named by the book's ISBN), or the ratio with four decimals
// and a decimal comma ("0,6154"). Weak ratio matches stand out at once.
std::string match_description(const CoverMatch& match);

// The report of an extraction: a header line, then one tab-separated line per book with its
// table number, title, the matched entry as listed, the cleaned name, how it matched, and the
// ISBN. Backslashes, tabs, line feeds and carriage returns inside a field are written as \\,
// \t, \n and \r, so that every book stays on one line. A book without a cover (only when
// problems are collected) has empty entry and name fields and "nincs" as its match; a match that
// other pictures passed too is followed by " (több kép is illik rá: 'a.jpg', …)", and a picture
// that other books got too by " (közös kép: 1., 5. táblázat)", both bounded as the doubts are
// (cover_doubts.h). An ISBN that
// is not a whole ISBN (is_doubtful_isbn) is followed by " (kétes)" in its field.
std::string report_text(const Extraction& extraction);

#endif  // PELKOR_REVIEW_REPORT_H_
