/*
 * Each book's marks decide its marks cell, its colour and its doubtful flag; review_problems()
 * later counts those flags, so its rows must come from the same review. Books, covers and doubts
 * are parallel lists read with one index, and each needs an entry for every book.
 */
#include "window/review_rows.h"

#include <algorithm>

#include "review/book_marks.h"
#include "review/report.h"

namespace {

// A table row is one line: line feeds and tabs of a cell (paragraphs of the document) become
// spaces, as the row has no room for them.
std::string one_line(const std::string& text) {
  // Replaced one for one, never merged: "sor\r\nés" gets two spaces. Bytes of accented UTF-8
  // letters never equal these control characters, so they stay whole.
  std::string line = text;
  for (char& c : line) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return line;
}

std::string joined_marks(const std::vector<BookMark>& marks) {
  std::string text;
  for (const BookMark& mark : marks) {
    if (!text.empty()) text += "; ";
    text += mark.text;
  }
  return text;
}

}  // namespace

const std::vector<std::string>& review_headings() {
  // fit_columns() picks cells by position, 5 for the match and 7 for the marks, so a reordering
  // here must be made there and in review_rows() too.
  static const std::vector<std::string> headings = {
      "Táblázat", "Szerző", "Cím", "Kép", "Tisztított név", "Egyezés", "ISBN", "Megjegyzés"};
  return headings;
}

std::vector<ReviewRow> review_rows(const CatalogueReview& review) {
  const Extraction& extraction = review.extraction;
  std::vector<ReviewRow> rows;
  rows.reserve(extraction.books.size());
  for (size_t i = 0; i < extraction.books.size(); ++i) {
    const Book& book = extraction.books[i];
    const BookCover& cover = extraction.covers[i];
    std::vector<BookMark> marks = book_marks(book, cover, review.doubts[i]);
    ReviewRow row;
    row.cells = {std::to_string(cover.table_number),
                 one_line(book.author),
                 one_line(book.title),
                 cover.match ? one_line(cover.entry) : "– nincs borítókép –",
                 cover.match ? one_line(book.image) : "",
                 cover.match ? match_description(*cover.match) : "",
                 book.isbn.empty() ? "– nincs ISBN –" : book.isbn,
                 joined_marks(marks)};
    // Told by the marks alone, so that every kind of problem or doubt they name colours its row.
    if (std::any_of(marks.begin(), marks.end(), [](const BookMark& m) { return m.problem; })) {
      row.look = RowLook::kProblem;
    } else if (!marks.empty()) {
      // No mark is a problem at this point, so whatever marks there are must be doubts.
      row.look = RowLook::kDoubt;
    }
    row.doubtful =
        std::any_of(marks.begin(), marks.end(), [](const BookMark& m) { return !m.problem; });
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string review_summary(const ReviewCounts& counts, std::optional<size_t> shown) {
  std::string text = "Könyvek: " + std::to_string(counts.books) + "   Hibák: " +
                     std::to_string(counts.problems) +
                     "   Gyenge, ellenőrizendő egyezés: " + std::to_string(counts.weak) +
                     "   Kétes ISBN: " + std::to_string(counts.doubtful_isbn);
  // Tests whether a count was given, not its value: a filter that leaves no row still adds
  // "Megjelenítve: 0 könyv".
  if (shown) text += "   Megjelenítve: " + std::to_string(*shown) + " könyv";
  return text;
}

std::string review_problems(const CatalogueReview& review, const std::vector<ReviewRow>& rows) {
  std::string text = findings_text(review.extraction);
  size_t doubtful = std::count_if(rows.begin(), rows.end(),
                                  [](const ReviewRow& row) { return row.doubtful; });
  if (doubtful == 0) return text;
  std::string count = "Kétes: " + std::to_string(doubtful) +
                      " könyv – a „Csak a figyelmet érdemlők” kapcsolóval érdemes átnézni.";
  // With problems listed, the count becomes a paragraph of its own after them.
  if (!review.extraction.problems.empty()) return text + "\n\n" + count;
  // Beside "hiba nem található", which findings_text begins with when there is no problem.
  size_t end = no_problems_text(review.extraction.books.size()).size();
  return text.substr(0, end) + " " + count + text.substr(end);
}
