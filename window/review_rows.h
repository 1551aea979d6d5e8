#ifndef PELKOR_WINDOW_REVIEW_ROWS_H_
#define PELKOR_WINDOW_REVIEW_ROWS_H_

#include <string>
#include <vector>

#include "review/catalogue_review.h"

// The texts of the review window, made from a check without touching Tk.

// How a row stands out: a problem stops a conversion, a doubt deserves a look.
enum class RowLook { kPlain, kProblem, kDoubt };

struct ReviewRow {
  // Table number, author, title, the picture as listed, the cleaned name, how it matched, the
  // ISBN, and the marks; one line each.
  std::vector<std::string> cells;
  RowLook look = RowLook::kPlain;
};

// The column headings, in the order of ReviewRow::cells.
const std::vector<std::string>& review_headings();

// One row per book, in document order.
std::vector<ReviewRow> review_rows(const CatalogueReview& review);

// "Könyvek: 12   Hibák: 3   Gyenge, ellenőrizendő egyezés: 1"
std::string review_summary(const ReviewCounts& counts);

// Every problem with the text that --check prints, separated by blank lines; when there is none,
// the line with which --check ends.
std::string review_problems(const CatalogueReview& review);

#endif  // PELKOR_WINDOW_REVIEW_ROWS_H_
