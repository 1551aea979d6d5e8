#include "window/review_rows.h"

#include <gtest/gtest.h>

#include "testing/shared_cover_review.h"

namespace {

// A table row is one line: the paragraphs, line breaks and tabs of a cell become spaces.
TEST(ReviewRows, EveryCellIsOneLine) {
  CatalogueReview review;
  Book book;
  book.author = "Kiss\tAnna";
  book.title = "Két\nsor\r\nés\ttab";
  book.isbn = "9789630797306";
  book.image = "Ket sor.jpg";
  review.extraction.books.push_back(book);
  review.extraction.covers.push_back(
      {1, CoverMatch{0, MatchKind::kTitleInStem, 0, 0}, "Két sor\tés tab.jpg"});
  review.doubts = cover_doubts(review.extraction);
  std::vector<ReviewRow> rows = review_rows(review);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells[1], "Kiss Anna");
  EXPECT_EQ(rows[0].cells[2], "Két sor  és tab");
  EXPECT_EQ(rows[0].cells[3], "Két sor és tab.jpg");
  EXPECT_EQ(rows[0].look, RowLook::kPlain);
}

}  // namespace

namespace {

// The window tells a picture shared by many books as the page does: ten tables named at most.
TEST(ReviewRows, APictureSharedByManyBooksIsNamedTenTablesAtMost) {
  std::vector<ReviewRow> rows = review_rows(shared_cover_review(12));
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[11].cells[7],
            "ugyanez az ISBN a(z) 1., 2., 3., 4., 5., 6., 7., 8., 9., 10. és még 1 táblázatban is; "
            "rövid egyezés (legfeljebb 3 betű); a név egy szó közepén ér véget; közös kép: 1., 2., "
            "3., 4., 5., 6., 7., 8., 9., 10. táblázat és még 2");
  EXPECT_EQ(rows[11].look, RowLook::kDoubt);
}

}  // namespace
