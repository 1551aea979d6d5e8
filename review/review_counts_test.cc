/*
 * Builds six books that between them reach every counter, runs them through the real cover_doubts,
 * and checks each total.
 */
#include "review/review_counts.h"

#include <gtest/gtest.h>

namespace {

TEST(ReviewCounts, EachBookCountsUnderTheWayItsCoverWasFound) {
  Extraction e;
  auto add = [&](std::optional<CoverMatch> match, const std::string& isbn) {
    Book book;
    book.author = "Ismeretlen";
    book.title = "Egri csillagok";
    book.isbn = isbn;
    e.books.push_back(book);
    // The book is already in the list here, so its size serves as a table number starting at 1.
    e.covers.push_back({e.books.size(), match, match ? "Egri csillagok.jpg" : ""});
  };
  add(CoverMatch{0, MatchKind::kStemInTitle, 0, 0}, "9789634152156");
  // Too short for an ISBN but not empty, so it counts as doubtful and not as absent. The expected
  // weak count of 1 shows that it does not make the book weak.
  add(CoverMatch{1, MatchKind::kTitleInStem, 0, 0}, "978");
  add(CoverMatch{2, MatchKind::kRatio, 4, 5}, "9789634152156");
  add(CoverMatch{3, MatchKind::kRatio, 1, 5}, "");  // 0.4: weak
  add(CoverMatch{4, MatchKind::kIsbn, 0, 0}, "9789634152156");
  add(std::nullopt, "9789634152156");
  e.problems = {"egy", "kettő"};
  ReviewCounts counts = review_counts(e, cover_doubts(e));
  EXPECT_EQ(counts.books, 6u);
  EXPECT_EQ(counts.containment, 2u);
  EXPECT_EQ(counts.ratio, 2u);
  EXPECT_EQ(counts.isbn_named, 1u);
  EXPECT_EQ(counts.no_cover, 1u);
  EXPECT_EQ(counts.weak, 1u);
  EXPECT_EQ(counts.no_isbn, 1u);
  EXPECT_EQ(counts.doubtful_isbn, 1u);
  EXPECT_EQ(counts.problems, 2u);
}

}  // namespace
