#include "review/doubt_warning.h"

#include <gtest/gtest.h>

namespace {

// The ISBN is a valid one, so it adds no count of its own to the line.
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

// M = 1 and T = 5 give a ratio of 0.4, below the limit of 0.6. "Lov" is a three-letter stem inside
// a longer title. Both must give the same line.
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

// Each kind of doubt has a count of its own, so that a kind left out of the line, counted under
// another's words or mixed into the weak matches shows: the counts 1 to 5 are all different.
// Some books carry two doubts, each counted once under its own kind.
TEST(DoubtWarning, EveryKindOfDoubtIsCountedUnderItsOwnWords) {
  Extraction e;
  auto add = [&](const std::string& title, const std::string& isbn, const std::string& entry,
                 CoverMatch match, size_t unread_rows) {
    Book book;
    book.author = "Ismeretlen";
    book.title = title;
    book.isbn = isbn;
    e.books.push_back(book);
    BookCover cover{e.books.size(), match, entry};
    cover.unread_table_rows = unread_rows;
    e.covers.push_back(cover);
  };
  e.file_list = {"Édes Anna.jpg", "Arany.jpg",    "Ő.jpg",        "Tüskevár.jpg",
                 "Abigél 1.jpg",  "Abigél 2.jpg", "Bambi 1.jpg",  "Bambi 2.jpg",
                 "Pál utcai fiúk 1.jpg", "Pál utcai fiúk 2.jpg", "Egri csillagok 1.jpg",
                 "Egri csillagok 2.jpg"};
  const MatchKind in_title = MatchKind::kStemInTitle, in_stem = MatchKind::kTitleInStem;
  // A wrong check digit.
  add("Édes Anna", "9789630010008", "Édes Anna.jpg", {0, in_title, 0, 0}, 4);
  add("Az aranyember", "9789630010375", "Arany.jpg", {1, MatchKind::kRatio, 1, 5}, 5);
  add("Ő és a tenger", "9789630010740", "Ő.jpg", {2, in_title, 0, 0}, 6);
  // One picture for three books.
  add("Tüskevár I", "9789630011112", "Tüskevár.jpg", {3, in_title, 0, 0}, 4);
  add("Tüskevár II", "9789630011488", "Tüskevár.jpg", {3, in_title, 0, 0}, 4);
  add("Tüskevár III", "9789630011853", "Tüskevár.jpg", {3, in_title, 0, 0}, 0);
  // Several pictures for one title.
  add("Abigél", "9789630012225", "Abigél 1.jpg", {4, in_stem, 0, 0, {5}, 1}, 0);
  add("Bambi", "9789630012591", "Bambi 1.jpg", {6, in_stem, 0, 0, {7}, 1}, 0);
  add("Pál utcai fiúk", "9789630012966", "Pál utcai fiúk 1.jpg", {8, in_stem, 0, 0, {9}, 1}, 0);
  add("Egri csillagok", "9789630013338", "Egri csillagok 1.jpg", {10, in_stem, 0, 0, {11}, 1},
      0);
  EXPECT_EQ(doubt_warning(e),
            "Figyelem: 1 kétes ISBN, 2 gyenge képtalálat, 3 könyv közös képpel, 4 könyvhöz több "
            "kép is illik, 5 táblázat háromnál több sorral – nézd át az „Ellenőrzés” ablakban!");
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
