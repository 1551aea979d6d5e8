/*
 * Checks how cover_doubts judges a book's cover and ISBN, and the Hungarian wording of what it
 * finds. Most tests give extraction_of a few titles with their entries and matches stated
 * directly, run cover_doubts on the result and compare single fields; no folder is read and no
 * matching is run. Where a doubt needs an ISBN, another table number or a missing cover, the test
 * changes the Extraction first and keeps books and covers the same length, because cover_doubts
 * reads both with one index. The wording functions are also given CoverDoubts filled in by hand.
 */
#include "review/cover_doubts.h"

#include <gtest/gtest.h>

namespace {

struct Matched {
  std::string title;
  std::string entry;
  CoverMatch match;
};

// Numbers the tables from 1 in the order given and leaves file_list empty, which is enough while
// no match carries other_fits, the one thing cover_doubts looks up there. Books share a cover by
// match.index, not by entry, so books that must not share need different indexes.
Extraction extraction_of(const std::vector<Matched>& books) {
  Extraction e;
  for (const Matched& m : books) {
    Book book;
    book.author = "Ismeretlen";
    book.title = m.title;
    e.books.push_back(book);
    e.covers.push_back({e.books.size(), m.match, m.entry});
  }
  return e;
}

// The comparison is 10·M < 3·T: 6 of 25 gives 60 < 75 and is low, 3 of 10 gives 30 < 30 and is
// not. The last line has another kind, which is not low whatever its numbers.
TEST(IsLowRatio, BelowSixTenthsExactly) {
  EXPECT_TRUE(is_low_ratio({0, MatchKind::kRatio, 6, 25}));    // 0.48
  EXPECT_TRUE(is_low_ratio({0, MatchKind::kRatio, 29, 100}));  // 0.58
  EXPECT_FALSE(is_low_ratio({0, MatchKind::kRatio, 3, 10}));   // 0.6 exactly
  EXPECT_FALSE(is_low_ratio({0, MatchKind::kRatio, 6, 15}));   // 0.8
  EXPECT_FALSE(is_low_ratio({0, MatchKind::kStemInTitle, 0, 0}));
}

// "Ёж" folds to nothing, so its written form is measured: two letters but four bytes of UTF-8, so
// a count of bytes would pass the limit of three. "!!!" takes the same path, but its written form
// equals the stem's, which returns before any length is looked at. The ratio case, 2 of 5,
// compares 20 with 15 and so is not low either.
TEST(CoverDoubts, ShortContainedSideUnlessBothFoldTheSame) {
  struct Case {
    const char* name;
    Matched book;
    bool short_match;
  } cases[] = {
      {"one-letter stem", {"A régi ház titka", "a.jpg", {0, MatchKind::kStemInTitle, 0, 0}}, true},
      {"three letters", {"Kis lovak útja", "Lov.png", {0, MatchKind::kStemInTitle, 0, 0}}, true},
      {"four letters", {"Édes Anna", "Anna.JPG", {0, MatchKind::kStemInTitle, 0, 0}}, false},
      {"empty stem", {"Őszi levelek", "___.jpg", {0, MatchKind::kStemInTitle, 0, 0}}, true},
      {"short title in a long stem",
       {"Ég", "Egri csillagok.jpg", {0, MatchKind::kTitleInStem, 0, 0}}, true},
      {"short title found as written", {"Ёж", "Ёжик.jpg", {0, MatchKind::kTitleInStem, 0, 0}},
       true},
      {"long title found as written",
       {"Книга", "Книга - 2. kötet.jpg", {0, MatchKind::kTitleInStem, 0, 0}}, false},
      {"short title written the same but for case",
       {"!!!", "!!!.png", {0, MatchKind::kTitleInStem, 0, 0}}, false},
      {"short but the same", {"Ég!", "ÉG.png", {0, MatchKind::kStemInTitle, 0, 0}}, false},
      {"long title in stem",
       {"Az ajtó", "Az ajtó #1.png", {0, MatchKind::kTitleInStem, 0, 0}}, false},
      {"ratio", {"ab", "abc.png", {0, MatchKind::kRatio, 2, 5}}, false},
      {"named by the ISBN", {"Ló", "9789630797306.jpg", {0, MatchKind::kIsbn, 0, 0}}, false},
  };
  for (const Case& c : cases) {
    std::vector<CoverDoubts> doubts = cover_doubts(extraction_of({c.book}));
    EXPECT_EQ(doubts[0].short_match, c.short_match) << c.name;
    EXPECT_EQ(doubts[0].weak(), c.short_match) << c.name;
  }
}

TEST(CoverDoubts, OneEntryForSeveralBooksMarksEachOfThem) {
  const CoverMatch egri{2, MatchKind::kStemInTitle, 0, 0};
  Extraction e = extraction_of({{"Egri csillagok I.", "Egri csillagok.jpg", egri},
                                {"Az ajtó", "Az ajtó.png", {0, MatchKind::kStemInTitle, 0, 0}},
                                {"Egri csillagok II.", "Egri csillagok.jpg", egri}});
  // A table number that differs from the book's position shows that the list holds table numbers:
  // {1, 5}, not {1, 3}.
  e.covers[2].table_number = 5;
  e.books.push_back(e.books[1]);
  e.covers.push_back({6, std::nullopt, ""});  // no cover: no doubts, and shares nothing
  std::vector<CoverDoubts> doubts = cover_doubts(e);
  ASSERT_EQ(doubts.size(), 4u);
  ASSERT_TRUE(doubts[0].shares_cover());
  EXPECT_EQ(*doubts[0].shared_with, (std::vector<size_t>{1, 5}));
  // Compares the pointers, not the numbers: a second list with equal content would fail here.
  EXPECT_EQ(doubts[2].shared_with, doubts[0].shared_with) << "one list for the group";
  EXPECT_FALSE(doubts[1].shares_cover());
  EXPECT_FALSE(doubts[3].shares_cover());
  EXPECT_EQ(shared_cover_doubt(doubts[0]), "közös kép: 1., 5. táblázat");
  EXPECT_TRUE(doubts[0].weak());
  EXPECT_FALSE(doubts[1].weak());
  EXPECT_FALSE(doubts[3].weak());
}

}  // namespace

namespace {

TEST(CoverDoubts, AnIsbnThatIsThereButNotWholeIsDoubtful) {
  struct Case {
    const char* isbn;
    bool doubtful;
  } cases[] = {
      {"9789634152156", false}, {"080442957X", false}, {"", false},
      {"978", true},            {"9789634152157", true}, {"6155001235123", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isbn);
    Extraction e = extraction_of({{"Az ajtó", "Az ajtó.png", {0, MatchKind::kStemInTitle, 0, 0}}});
    e.books[0].isbn = c.isbn;
    // The copy repeats the ISBN too, so for a valid one same_isbn_count becomes 1, and weak() must
    // stay false all the same.
    e.books.push_back(e.books[0]);
    e.covers.push_back({2, std::nullopt, ""});  // a book without a cover is checked as well
    std::vector<CoverDoubts> doubts = cover_doubts(e);
    EXPECT_EQ(doubts[0].doubtful_isbn, c.doubtful);
    EXPECT_EQ(doubts[1].doubtful_isbn, c.doubtful);
    EXPECT_FALSE(doubts[0].weak()) << "a doubt about the data, not the cover";
  }
}

TEST(CoverDoubts, APictureForManyBooksNamesTenTablesAndCountsTheRest) {
  const CoverMatch placeholder{0, MatchKind::kStemInTitle, 0, 0};
  std::vector<Matched> books(2000, {"A kis herceg", "a.jpg", placeholder});
  Extraction e = extraction_of(books);
  std::vector<CoverDoubts> doubts = cover_doubts(e);
  const std::string want = "közös kép: 1., 2., 3., 4., 5., 6., 7., 8., 9., 10. táblázat és még 1990";
  // The first book, the first one whose own table is not named (table 11) and the last: all three
  // get the same ten names and 2000 - 10 = 1990.
  for (size_t i : {size_t{0}, size_t{10}, size_t{1999}}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shared_cover_doubt(doubts[i]), want);
    EXPECT_EQ(doubts[i].shared_with, doubts[0].shared_with);
  }
  EXPECT_EQ(doubts[0].shared_with->size(), 2000u);
}

TEST(CoverDoubts, OtherFitsAreNamedAndTheRestCounted) {
  CoverDoubts doubts;
  doubts.other_fits = {"Vuk 2.jpg", "Vuk (1965).png"};
  doubts.other_fit_count = 2;
  EXPECT_EQ(other_fits_doubt(doubts), "több kép is illik rá: 'Vuk 2.jpg', 'Vuk (1965).png'");
  doubts.other_fit_count = 5;
  EXPECT_EQ(other_fits_doubt(doubts),
            "több kép is illik rá: 'Vuk 2.jpg', 'Vuk (1965).png' és még 3");
}

}  // namespace

namespace {

// A containment match whose contained name stops inside a word of the other is a shorter title's
// picture as often as the book's own.
TEST(CoverDoubts, ANameThatEndsInsideAWordIsWeak) {
  // The last case folds to nothing, so judge_containment returns before cuts_a_word is asked,
  // although the name does go on inside the word. Equal folded texts and ratio matches return
  // early as well.
  struct Case {
    const char* name;
    Matched book;
    bool word_cut;
  } cases[] = {
      {"a shorter title's name",
       {"A kis hercegnő", "A kis herceg.jpg", {0, MatchKind::kStemInTitle, 0, 0}}, true},
      {"a name that ends inside the title's first word",
       {"Vukovári napló", "Vukovár.jpg", {0, MatchKind::kStemInTitle, 0, 0}}, true},
      {"the title inside a longer name", {"Vuk", "Vukovár.jpg", {0, MatchKind::kTitleInStem, 0, 0}},
       true},
      {"a name that begins inside a word", {"Hercegnő", "nő.jpg", {0, MatchKind::kStemInTitle, 0, 0}},
       true},
      {"whole words of the title",
       {"Egri csillagok (2. kiadás)", "Egri csillagok.jpg", {0, MatchKind::kStemInTitle, 0, 0}},
       false},
      {"the title as whole words of the name",
       {"Az ajtó", "Az ajtó - Szabó Magda.jpg", {0, MatchKind::kTitleInStem, 0, 0}}, false},
      {"the title itself", {"Az ajtó", "AZ AJTÓ.png", {0, MatchKind::kStemInTitle, 0, 0}}, false},
      {"a later occurrence on whole words",
       {"Herceg és a herceg", "herceg.jpg", {0, MatchKind::kStemInTitle, 0, 0}}, false},
      {"a ratio", {"Az aranyember", "Az arany ember.jpg", {0, MatchKind::kRatio, 26, 27}}, false},
      {"a title found as written", {"Книга", "Книгата.jpg", {0, MatchKind::kTitleInStem, 0, 0}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CoverDoubts> doubts = cover_doubts(extraction_of({c.book}));
    EXPECT_EQ(doubts[0].word_cut, c.word_cut);
    EXPECT_EQ(doubts[0].weak(), c.word_cut);
  }
}

// A copied row gives two books one ISBN; each names the others' tables, the first few of them.
TEST(CoverDoubts, BooksOfOneIsbnNameEachOther) {
  const CoverMatch covered{0, MatchKind::kStemInTitle, 0, 0};
  std::vector<Matched> books(7, {"Az ajtó", "Az ajtó.png", covered});
  // With one index for all, the seven books would share a cover and the weak() check below would
  // fail.
  for (size_t i = 0; i < books.size(); ++i) books[i].match.index = i;  // pictures of their own
  Extraction e = extraction_of(books);
  // Tables 1, 3, 6 and 7 have one ISBN between them. The two "978" at tables 4 and 5 are equal but
  // not valid, so they form no group.
  const char* isbns[] = {"9789634152156", "9789630797306", "9789634152156", "978",
                         "978",           "9789634152156", "9789634152156"};
  for (size_t i = 0; i < e.books.size(); ++i) e.books[i].isbn = isbns[i];
  e.books[6].title = "Abigél";
  e.covers[6].match.reset();  // a book without a cover is compared too
  std::vector<CoverDoubts> doubts = cover_doubts(e);
  EXPECT_EQ(same_isbn_doubt(doubts[0]), "ugyanez az ISBN a(z) 3., 6., 7. táblázatban is");
  EXPECT_EQ(same_isbn_doubt(doubts[6]), "ugyanez az ISBN a(z) 1., 3., 6. táblázatban is");
  EXPECT_EQ(doubts[0].same_isbn_count, 3u);
  EXPECT_EQ(doubts[1].same_isbn_count, 0u);
  EXPECT_EQ(doubts[3].same_isbn_count, 0u) << "doubtful ISBNs are not compared";
  EXPECT_FALSE(doubts[0].weak()) << "a doubt about the data, not the cover";

  CoverDoubts many;
  // same_isbn_doubt names the whole list it is given, since find_same_isbns has already cut it: 12
  // - 3 = 9 remain. later_isbns_doubt gets the full list and cuts it itself: of 12 markers ten are
  // named and 2 counted.
  many.same_isbn_tables = {2, 3, 4};
  many.same_isbn_count = 12;
  EXPECT_EQ(same_isbn_doubt(many), "ugyanez az ISBN a(z) 2., 3., 4. és még 9 táblázatban is");
  CoverDoubts markers;
  markers.later_isbns = {"9631111111", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
  EXPECT_EQ(later_isbns_doubt(markers),
            "a leírásban több ISBN: jelölés áll (9631111111, 1, 2, 3, 4, 5, 6, 7, 8, 9 és még 2)");
}

}  // namespace
