/*
 * Builds the lines about one book from the finished check, in the order they are shown: heading,
 * fields, picture and match, problems, doubts, then the lists that the doubts cut short. Empty
 * publisher and edition fields are left out, while a missing ISBN or picture gets a line saying
 * so.
 */
#include "window/review_details.h"

#include "review/book_marks.h"
#include "review/report.h"

namespace {

// "1., 2., 12. táblázat (3 könyv)"
std::string whole_table_list(const std::vector<size_t>& tables) {
  std::string text;
  for (size_t table : tables) {
    if (!text.empty()) text += ", ";
    text += std::to_string(table) + ".";
  }
  return text + " táblázat (" + std::to_string(tables.size()) + " könyv)";
}

}  // namespace

// `book_index` picks the same book from the books, covers and doubts, which run in parallel; it is
// not checked, so it must be below the size of each.
std::vector<DetailLine> book_details(const CatalogueReview& review, size_t book_index) {
  const Book& book = review.extraction.books[book_index];
  const BookCover& cover = review.extraction.covers[book_index];
  std::vector<DetailLine> lines;
  lines.push_back({"", std::to_string(cover.table_number) + ". táblázat"});
  lines.push_back({"Cím", book.title});
  lines.push_back({"Szerző", book.author});
  if (!book.manu.empty()) lines.push_back({"Kiadó", book.manu});
  if (!book.editi.empty()) lines.push_back({"Kiadás", book.editi});
  lines.push_back({"ISBN", book.isbn.empty() ? "– nincs ISBN –" : book.isbn});
  if (cover.match) {
    lines.push_back({"Kép", cover.entry});
    lines.push_back({"Tisztított név", book.image});
    std::string how = match_description(*cover.match);
    // A ratio means little without a word on what it measures, so only this kind gets a prefix.
    if (cover.match->kind == MatchKind::kRatio) how = "hasonlóság, arány: " + how;
    lines.push_back({"Egyezés", how});
  } else {
    lines.push_back({"Kép", "– nincs borítókép –"});
  }
  // Gathered once and walked twice, so that problems come before doubts whatever their order in
  // `marks`.
  std::vector<BookMark> marks = book_marks(book, cover, review.doubts[book_index]);
  for (const BookMark& mark : marks) {
    if (mark.problem) lines.push_back({"Hiba", mark.text, RowLook::kProblem});
  }
  for (const BookMark& mark : marks) {
    if (!mark.problem) lines.push_back({"Kétes", mark.text, RowLook::kDoubt});
  }
  // The doubts name the first few books of a shared picture and the first few later ISBNs;
  // here they are all.
  const CoverDoubts& doubts = review.doubts[book_index];
  // The pointer is followed only once shares_cover() holds. At exactly kDoubtNamesAtMost books no
  // line is added, as the doubt already names them all.
  if (doubts.shares_cover() && doubts.shared_with->size() > kDoubtNamesAtMost) {
    lines.push_back({"Ugyanez a kép", whole_table_list(*doubts.shared_with), RowLook::kDoubt});
  }
  if (doubts.later_isbns.size() > kDoubtNamesAtMost) {
    std::string isbns;
    // The separator is chosen before appending, so the first ISBN gets none.
    for (const std::string& isbn : doubts.later_isbns) isbns += (isbns.empty() ? "" : ", ") + isbn;
    lines.push_back({"Későbbi ISBN-ek", isbns, RowLook::kDoubt});
  }
  if (marks.empty()) lines.push_back({"Megjegyzés", "nincs: a könyv rendben van"});
  return lines;
}
