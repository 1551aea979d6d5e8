#ifndef PELKOR_WINDOW_REVIEW_DETAILS_H_
#define PELKOR_WINDOW_REVIEW_DETAILS_H_

#include <string>
#include <vector>

#include "review/catalogue_review.h"
#include "window/review_rows.h"

// One line of the review's pane about the selected book: a field with its full text, or one of the
// book's problems and doubts, coloured as its row would be.
struct DetailLine {
  std::string label;  // "Cím", "Hiba", "Kétes"…; empty for the heading line
  std::string text;   // in full: line feeds of the document kept, nothing cut
  RowLook look = RowLook::kPlain;
};

// Everything the review knows of book `book` of the check: its fields, its picture and how it
// was found, then each problem and each doubt in the words of the page and the table
// (book_marks.h), so that a kind added there shows here too.
std::vector<DetailLine> book_details(const CatalogueReview& review, size_t book);

#endif  // PELKOR_WINDOW_REVIEW_DETAILS_H_
