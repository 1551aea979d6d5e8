#ifndef PELKOR_TESTING_SHARED_COVER_REVIEW_H_
#define PELKOR_TESTING_SHARED_COVER_REVIEW_H_

#include "review/catalogue_review.h"

// A check of `books` books, tables 1 to `books`, every one of them given the picture "a.jpg":
// one group that shares its cover.
inline CatalogueReview shared_cover_review(size_t books) {
  CatalogueReview review;
  Book book;
  book.author = "Szabó Magda";
  book.title = "Abigél";
  book.isbn = "9789630797306";
  book.image = "a.jpg";
  review.extraction.file_list = {"a.jpg"};
  for (size_t table = 1; table <= books; ++table) {
    review.extraction.books.push_back(book);
    review.extraction.covers.push_back(
        {table, CoverMatch{0, MatchKind::kStemInTitle, 0, 0}, "a.jpg"});
  }
  review.doubts = cover_doubts(review.extraction);
  return review;
}

#endif  // PELKOR_TESTING_SHARED_COVER_REVIEW_H_
