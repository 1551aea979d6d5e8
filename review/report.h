#ifndef PELKOR_REVIEW_REPORT_H_
#define PELKOR_REVIEW_REPORT_H_

#include <string>

#include "conversion/book_extraction.h"
#include "matching/cover_matcher.h"

// How a cover was chosen, as the report shows it: "stem in title", "title in stem", or the
// ratio with four decimals ("0.6154"). Weak ratio matches stand out at once.
std::string match_description(const CoverMatch& match);

// The report of an extraction: a header line, then one tab-separated line per book with its
// table number, title, the matched entry as listed, the cleaned name, how it matched, and the
// ISBN. Backslashes, tabs, line feeds and carriage returns inside a field are written as \\,
// \t, \n and \r, so that every book stays on one line. A book without a cover (only when
// problems are collected) has empty entry and name fields and "none" as its match.
std::string report_text(const Extraction& extraction);

#endif  // PELKOR_REVIEW_REPORT_H_
