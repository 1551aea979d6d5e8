#ifndef PELKOR_WINDOW_REVIEW_ROWS_H_
#define PELKOR_WINDOW_REVIEW_ROWS_H_

#include <optional>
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
  bool doubtful = false;  // one of its marks is a doubt, also when another is a problem
};

// The column headings, in the order of ReviewRow::cells.
const std::vector<std::string>& review_headings();

// One row per book, in document order.
std::vector<ReviewRow> review_rows(const CatalogueReview& review);

// "Könyvek: 12   Hibák: 3   Gyenge, ellenőrizendő egyezés: 1   Kétes ISBN: 0", followed by
// "   Megjelenítve: 4 könyv" when the table shows only `shown` of the books.
std::string review_summary(const ReviewCounts& counts, std::optional<size_t> shown = {});

// Every problem with the text that --check prints, separated by blank lines; when there is none,
// the line with which --check ends. How many of `rows` are doubtful follows, so that a clean
// check beside yellow rows does not read as nothing to look at.
std::string review_problems(const CatalogueReview& review, const std::vector<ReviewRow>& rows);

#endif  // PELKOR_WINDOW_REVIEW_ROWS_H_
