/*
 * Checks the order and the separators of findings_text on one extraction, first without problems
 * and then with two.
 */
#include "review/catalogue_review.h"

#include <gtest/gtest.h>

namespace {

TEST(FindingsText, ProblemsWithTheirHintsThenTheTablesOfUnreadRows) {
  Extraction e;
  Book book;
  book.author = "Ismeretlen";
  book.title = "Egri csillagok";
  book.isbn = "9789634152156";
  e.books = {book, book};
  e.covers.push_back({1, std::nullopt, ""});
  e.covers.push_back({3, CoverMatch{0, MatchKind::kStemInTitle, 0, 0}, "Egri csillagok.jpg"});
  // Only the second cover has unread rows, and its table number is 3, so the expected text shows
  // that the table's own number is used, not the position in the list.
  e.covers[1].unread_table_rows = 6;
  const std::string unread =
      "Figyelem a(z) 3. táblázatnál ('Egri csillagok'): a táblázat 6 sorából csak az első "
      "hármat olvassa a program.";
  EXPECT_EQ(findings_text(e), "2 könyv ellenőrizve, hiba nem található.\n\n" + unread);
  e.problems = {"Első hiba.", "Második hiba."};
  // The empty second hint must not leave an empty line behind.
  e.problem_hints = {"Tipp.", ""};
  EXPECT_EQ(findings_text(e), "Első hiba.\nTipp.\n\nMásodik hiba.\n\n" + unread);
}

}  // namespace
