#include "window/review_details.h"

#include <gtest/gtest.h>

#include "testing/shared_cover_review.h"

namespace {

// The row names ten of the books that share a picture; the pane names every one.
TEST(ReviewDetails, APictureSharedByManyBooksIsNamedWhole) {
  std::vector<DetailLine> lines = book_details(shared_cover_review(12), 11);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().text, "12. táblázat");
  const DetailLine& last = lines.back();
  EXPECT_EQ(last.label, "Ugyanez a kép");
  EXPECT_EQ(last.text, "1., 2., 3., 4., 5., 6., 7., 8., 9., 10., 11., 12. táblázat (12 könyv)");
  EXPECT_EQ(last.look, RowLook::kDoubt);
}

// The same for a description row of many ISBN markers.
TEST(ReviewDetails, EveryLaterIsbnIsNamed) {
  CatalogueReview review = shared_cover_review(1);
  std::string all;
  for (int i = 0; i < 12; ++i) {
    review.doubts[0].later_isbns.push_back("97896307973" + std::to_string(10 + i));
    all += (i > 0 ? ", " : "") + review.doubts[0].later_isbns.back();
  }
  std::vector<DetailLine> lines = book_details(review, 0);
  EXPECT_EQ(lines.back().label, "Későbbi ISBN-ek");
  EXPECT_EQ(lines.back().text, all);
}

}  // namespace
