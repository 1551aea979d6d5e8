#ifndef PELKOR_REVIEW_BOOK_MARKS_H_
#define PELKOR_REVIEW_BOOK_MARKS_H_

#include <string>
#include <vector>

#include "conversion/book_extraction.h"
#include "review/cover_doubts.h"

// What a review says of one book beyond its fields, in the words both the page and the window
// show: first its problems, which stop a conversion, then its doubts, which deserve a look.
struct BookMark {
  // "no-cover", "no-isbn", "empty-name", "doubtful-isbn", "later-isbns", "same-isbn",
  // "low-ratio", "short-match", "word-cut", "shared", "other-fits", "unread-rows", "empty-title"
  std::string kind;
  std::string text;  // Hungarian, e.g. "közös kép: 2., 5. táblázat"
  bool problem = false;
};

std::vector<BookMark> book_marks(const Book& book, const BookCover& cover,
                                 const CoverDoubts& doubts);

// A book without a cover or an ISBN, or whose cover's name keeps nothing on the site: a
// conversion stops at it.
bool has_problem(const Book& book, const BookCover& cover);

#endif  // PELKOR_REVIEW_BOOK_MARKS_H_
