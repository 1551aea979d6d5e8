/*
 * Checks which marks a book gets, in what order and with what text. Each case pairs one of a few
 * books and covers with a set of doubts; kinds_of flattens the resulting marks into one string, so
 * a single comparison covers kinds, order and problem flags. The same string also tells what
 * has_problem must return. The texts built from numbers and names are compared separately at the
 * end.
 */
#include "review/book_marks.h"

#include <gtest/gtest.h>

namespace {

// The kinds of a book's marks in order, a problem's followed by "!".
std::string kinds_of(const std::vector<BookMark>& marks) {
  std::string kinds;
  for (const BookMark& mark : marks) {
    if (!kinds.empty()) kinds += " ";
    kinds += mark.kind + (mark.problem ? "!" : "");
  }
  return kinds;
}

TEST(BookMarks, EachProblemAndDoubtIsMarkedProblemsFirst) {
  Book book;
  book.author = "Fekete István";
  book.title = "Vuk";
  book.isbn = "9789631197563";
  book.image = "Vuk.jpg";
  const BookCover covered{1, CoverMatch{0, MatchKind::kStemInTitle, 0, 0}, "Vuk.jpg"};
  const BookCover nameless{1, CoverMatch{0, MatchKind::kTitleInStem, 0, 0}, "!!!.jpg"};
  // With "!!!" as the title and in the entry's name, no letter or digit remains for a cleaned
  // name, while the ISBN copied from `book` keeps this from becoming a second problem.
  Book shouting = book;
  shouting.title = "!!!";
  shouting.image = ".jpg";
  CoverDoubts word_cut;
  word_cut.word_cut = true;
  CoverDoubts isbns;
  isbns.later_isbns = {"9631111111"};
  // The count exceeds the three tables listed by one, which the text must tell as "és még 1" after
  // 2., 5. and 9.
  isbns.same_isbn_tables = {2, 5, 9};
  isbns.same_isbn_count = 4;
  const BookCover bare{1, std::nullopt, ""};
  CoverDoubts one_other_fit;
  one_other_fit.other_fits = {"Vuk 2.jpg"};
  one_other_fit.other_fit_count = 1;
  CoverDoubts shared;
  // Table numbers appear in the text as stored, without a shift: {1, 4} gives "1., 4. táblázat".
  shared.shared_with = std::make_shared<std::vector<size_t>>(std::vector<size_t>{1, 4});
  Book untitled = book, no_isbn = book;
  untitled.title = "";
  no_isbn.isbn = "";
  struct Case {
    const char* name;
    const Book& book;
    const BookCover& cover;
    CoverDoubts doubts;
    std::string kinds;
  } cases[] = {
      {"nothing to say", book, covered, {}, ""},
      {"no cover", book, bare, {}, "no-cover!"},
      {"no cover, no ISBN", no_isbn, bare, {}, "no-cover! no-isbn!"},
      {"one other picture fits", book, covered, one_other_fit, "other-fits"},
      {"shared", book, covered, shared, "shared"},
      {"empty title", untitled, covered, {}, "empty-title"},
      {"a name that keeps nothing on the site", shouting, nameless, {}, "empty-name!"},
      {"a name that cuts a word", book, covered, word_cut, "word-cut"},
      {"two markers, and the ISBN of other books", book, covered, isbns, "later-isbns same-isbn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BookMark> marks = book_marks(c.book, c.cover, c.doubts);
    EXPECT_EQ(kinds_of(marks), c.kinds);
    // Ties has_problem to the marks: it must be true exactly when some mark is a problem, so a
    // condition added to one function alone fails here once a case covers it.
    EXPECT_EQ(has_problem(c.book, c.cover), c.kinds.find('!') != std::string::npos);
  }
  std::vector<BookMark> other_fit = book_marks(book, covered, one_other_fit);
  ASSERT_EQ(other_fit.size(), 1u);
  EXPECT_EQ(other_fit[0].text, "több kép is illik rá: 'Vuk 2.jpg'");
  std::vector<BookMark> shared_marks = book_marks(book, covered, shared);
  ASSERT_EQ(shared_marks.size(), 1u);
  EXPECT_EQ(shared_marks[0].text, "közös kép: 1., 4. táblázat");
  std::vector<BookMark> isbn_marks = book_marks(book, covered, isbns);
  ASSERT_EQ(isbn_marks.size(), 2u);
  EXPECT_EQ(isbn_marks[0].text, "a leírásban több ISBN: jelölés áll (9631111111)");
  EXPECT_EQ(isbn_marks[1].text, "ugyanez az ISBN a(z) 2., 5., 9. és még 1 táblázatban is");
  EXPECT_EQ(book_marks(book, covered, word_cut)[0].text, "a név egy szó közepén ér véget");
}

}  // namespace
