/*
 * Turns what is known of one book and its cover into an ordered list of marks. The conditions run
 * in a fixed order, problems before doubts, and each adds at most one mark. Texts that carry
 * numbers or names come from the helpers for doubts.
 */
#include "review/book_marks.h"

#include "matching/cover_matching.h"

namespace {

// False without a match, so a book lacking a cover is not also blamed for an empty name.
bool goes_out_nameless(const Book& book, const BookCover& cover) {
  return cover.match && !cleaned_name_keeps_letter_or_digit(cover.entry, book.image);
}

}  // namespace

std::vector<BookMark> book_marks(const Book& book, const BookCover& cover,
                                 const CoverDoubts& doubts) {
  std::vector<BookMark> marks;
  if (!cover.match) marks.push_back({"no-cover", "nincs borítókép", true});
  if (book.isbn.empty()) marks.push_back({"no-isbn", "nincs ISBN", true});
  if (goes_out_nameless(book, cover)) {
    marks.push_back({"empty-name", "a kép neve üres lenne a weboldalon", true});
  }
  if (doubts.doubtful_isbn) marks.push_back({"doubtful-isbn", "kétes ISBN"});
  if (!doubts.later_isbns.empty()) marks.push_back({"later-isbns", later_isbns_doubt(doubts)});
  if (doubts.same_isbn_count > 0) marks.push_back({"same-isbn", same_isbn_doubt(doubts)});
  if (doubts.low_ratio) marks.push_back({"low-ratio", "gyenge hasonlóság (0,6 alatt)"});
  if (doubts.short_match) marks.push_back({"short-match", "rövid egyezés (legfeljebb 3 betű)"});
  if (doubts.word_cut) marks.push_back({"word-cut", kWordCutDoubt});
  if (doubts.shares_cover()) marks.push_back({"shared", shared_cover_doubt(doubts)});
  if (doubts.other_fit_count > 0) marks.push_back({"other-fits", other_fits_doubt(doubts)});
  if (doubts.unread_table_rows > 0) {
    marks.push_back({"unread-rows", unread_rows_doubt(doubts.unread_table_rows)});
  }
  if (book.title.empty()) marks.push_back({"empty-title", "üres cím"});
  return marks;
}

// Must list the same conditions as the marks pushed with `true` above, or a book could stop a
// conversion without showing why.
bool has_problem(const Book& book, const BookCover& cover) {
  return !cover.match || book.isbn.empty() || goes_out_nameless(book, cover);
}
