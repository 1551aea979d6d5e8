#include "review/book_marks.h"

std::vector<BookMark> book_marks(const Book& book, const BookCover& cover,
                                 const CoverDoubts& doubts) {
  std::vector<BookMark> marks;
  if (!cover.match) marks.push_back({"no-cover", "nincs borítókép", true});
  if (book.isbn.empty()) marks.push_back({"no-isbn", "nincs ISBN", true});
  if (doubts.doubtful_isbn) marks.push_back({"doubtful-isbn", "kétes ISBN"});
  if (doubts.low_ratio) marks.push_back({"low-ratio", "gyenge hasonlóság (0,6 alatt)"});
  if (doubts.short_match) marks.push_back({"short-match", "rövid egyezés (legfeljebb 3 betű)"});
  if (doubts.shares_cover()) marks.push_back({"shared", shared_cover_doubt(doubts)});
  if (doubts.other_fit_count > 0) marks.push_back({"other-fits", other_fits_doubt(doubts)});
  if (doubts.unread_table_rows > 0) {
    marks.push_back({"unread-rows", unread_rows_doubt(doubts.unread_table_rows)});
  }
  if (book.title.empty()) marks.push_back({"empty-title", "üres cím"});
  return marks;
}

bool has_problem(const Book& book, const BookCover& cover) {
  return !cover.match || book.isbn.empty();
}
