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

}  // namespace
