#include "review/report.h"

#include <gtest/gtest.h>

namespace {

Book book(std::string title, std::string image, std::string isbn) {
  Book b;
  b.author = "Ismeretlen";
  b.title = std::move(title);
  b.image = std::move(image);
  b.isbn = std::move(isbn);
  return b;
}

TEST(MatchDescription, NamesTheKindOrGivesTheRatioWithFourDecimals) {
  EXPECT_EQ(match_description({0, MatchKind::kStemInTitle, 0, 0}), "stem in title");
  EXPECT_EQ(match_description({0, MatchKind::kTitleInStem, 0, 0}), "title in stem");
  EXPECT_EQ(match_description({0, MatchKind::kRatio, 1, 3}), "0.6667");
  EXPECT_EQ(match_description({0, MatchKind::kRatio, 4, 13}), "0.6154");
  EXPECT_EQ(match_description({0, MatchKind::kRatio, 9, 20}), "0.9000");
}

TEST(ReportText, OneLinePerBookUnderTheHeader) {
  Extraction e;
  e.books = {book("Az ajtó", "Az ajto.jpg", "9789631433282"),
             book("Két\tsor\nés \\ jel", "ket sor.png", "123"),
             book("Hiányzó", "", "")};
  e.covers = {{1, CoverMatch{0, MatchKind::kStemInTitle, 0, 0}, "Az ajtó.jpg"},
              {3, CoverMatch{1, MatchKind::kRatio, 10, 24}, "két sor\t.png"},
              {4, std::nullopt, ""}};
  EXPECT_EQ(report_text(e),
            "táblázat\tcím\tkép\ttisztított név\tegyezés\tISBN\n"
            "1\tAz ajtó\tAz ajtó.jpg\tAz ajto.jpg\tstem in title\t9789631433282\n"
            "3\tKét\\tsor\\nés \\\\ jel\tkét sor\\t.png\tket sor.png\t0.8333\t123\n"
            "4\tHiányzó\t\t\tnone\t\n");
}

}  // namespace
