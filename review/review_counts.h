#ifndef PELKOR_REVIEW_REVIEW_COUNTS_H_
#define PELKOR_REVIEW_REVIEW_COUNTS_H_

#include <cstddef>
#include <vector>

#include "conversion/book_extraction.h"
#include "review/cover_doubts.h"

// The numbers at the top of a review, as the page's summary table and the window's summary
// line give them.
struct ReviewCounts {
  size_t books = 0;
  size_t containment = 0;  // covers found by one name containing the other
  size_t ratio = 0;        // covers found by the similarity ratio
  size_t isbn_named = 0;   // covers found by the ISBN in their name
  size_t weak = 0;         // books with a doubt (cover_doubts.h)
  size_t no_cover = 0;
  size_t no_isbn = 0;
  size_t doubtful_isbn = 0;  // an ISBN that is no valid ISBN-10 or ISBN-13
  size_t problems = 0;     // the problems collected, each one text
};

// `doubts` is cover_doubts(extraction).
ReviewCounts review_counts(const Extraction& extraction, const std::vector<CoverDoubts>& doubts);

#endif  // PELKOR_REVIEW_REVIEW_COUNTS_H_
