#include "review/doubt_warning.h"

#include <gtest/gtest.h>

namespace {

Extraction one_book(const std::string& title, const std::string& entry, const CoverMatch& match) {
  Extraction e;
  Book book;
  book.author = "Ismeretlen";
  book.title = title;
  book.isbn = "9789634152156";
  e.books.push_back(book);
  e.covers.push_back({1, match, entry});
  return e;
}

TEST(DoubtWarning, AWeakMatchOfEitherKindIsCountedAsOne) {
  const std::string weak = "Figyelem: 1 gyenge képtalálat – nézd át az „Ellenőrzés” ablakban!";
  struct Case {
    const char* name;
    Extraction extraction;
    std::string warning;
  } cases[] = {
      {"a whole match", one_book("Édes Anna", "Édes Anna.jpg", {0, MatchKind::kStemInTitle, 0, 0}),
       ""},
      {"a low ratio", one_book("Az aranyember", "Arany.jpg", {0, MatchKind::kRatio, 1, 5}), weak},
      {"a short match", one_book("Kis lovak útja", "Lov.png", {0, MatchKind::kStemInTitle, 0, 0}),
       weak},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(doubt_warning(c.extraction), c.warning);
  }
}

// The ISBN doubts are counted each on its own, and a name that cuts a word with the weak matches.
TEST(DoubtWarning, CountsTheIsbnDoubtsAndSaysWhenNoTableGaveABook) {
  Extraction two = one_book("Édes Anna", "Édes Anna.jpg", {0, MatchKind::kStemInTitle, 0, 0});
  two.books.push_back(two.books[0]);
  two.books[1].title = "A kis hercegnő";
  two.covers.push_back({2, CoverMatch{1, MatchKind::kStemInTitle, 0, 0}, "A kis herceg.jpg"});
  two.covers[0].later_isbns = {"9631111111"};
  EXPECT_EQ(doubt_warning(two),
            "Figyelem: 1 könyv leírásában több ISBN, 2 könyv közös ISBN-nel, 1 gyenge képtalálat "
            "– nézd át az „Ellenőrzés” ablakban!");
  EXPECT_EQ(doubt_warning(Extraction{}), "Figyelem: a dokumentumban nincs könyvet leíró táblázat.");
}

}  // namespace
