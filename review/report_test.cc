/*
 * Pins the exact text that the report code gives for hand-built matches and extractions. The
 * expected strings are whole reports, tabs and line ends included, so a change of wording, field
 * order or escaping fails here. No document or picture is read: the tests fill an Extraction
 * themselves, with books and covers in the same order.
 */
#include "review/report.h"

#include <gtest/gtest.h>

namespace {

// Only the fields that the report shows vary, so the author is a fixed filler. `image` is the
// cleaned name (fourth column), not the entry as listed.
Book book(std::string title, std::string image, std::string isbn) {
  Book b;
  b.author = "Ismeretlen";
  b.title = std::move(title);
  b.image = std::move(image);
  b.isbn = std::move(isbn);
  return b;
}

// The ratio is twice the third number divided by the fourth: {4, 13} gives 8 / 13 = 0,6154. The
// quotient is not capped at 1, as {20, 20} shows, and 0 / 0 counts as 1.
TEST(MatchDescription, NamesTheKindOrGivesTheRatioWithFourDecimals) {
  EXPECT_EQ(match_description({0, MatchKind::kStemInTitle, 0, 0}), "fájlnév a címben");
  EXPECT_EQ(match_description({0, MatchKind::kTitleInStem, 0, 0}), "cím a fájlnévben");
  EXPECT_EQ(match_description({0, MatchKind::kRatio, 1, 3}), "0,6667");
  EXPECT_EQ(match_description({0, MatchKind::kRatio, 4, 13}), "0,6154");
  EXPECT_EQ(match_description({0, MatchKind::kRatio, 9, 20}), "0,9000");
  EXPECT_EQ(match_description({0, MatchKind::kRatio, 20, 20}), "2,0000");
  EXPECT_EQ(match_description({0, MatchKind::kRatio, 0, 0}), "1,0000");  // two empty names
  EXPECT_EQ(match_description({0, MatchKind::kIsbn, 0, 0}), "ISBN a fájlnévben");
}

TEST(ReportText, OneLinePerBookUnderTheHeader) {
  Extraction e;
  // Each ISBN tries one case: "123" and the eleven-character "080442957x9" get the mark, the
  // ten-character one ending in X does not, and an empty one stays an empty field.
  e.books = {book("Az ajtó", "Az ajto.jpg", "9789634152156"),
             book("Két\tsor\nés \\ jel", "ket sor.png", "123"),
             book("Hiányzó", "", ""),
             book("Kétes", "Ketes.gif", "080442957X"),
             book("Elgépelt", "Elgepelt.gif", "080442957x9"),
             book("Vuk", "Vuk.jpg", "9789631197563")};
  e.file_list = {"Az ajtó.jpg", "két sor\t.png", "Kétes.gif", "Elgépelt.gif", "Vuk.jpg",
                 "Vuk 2.jpg"};
  CoverMatch vuk{4, MatchKind::kStemInTitle, 0, 0};
  // The 5 is a position in file_list, so the report has to turn it into the name 'Vuk 2.jpg'.
  vuk.other_fits = {5};
  vuk.other_fit_count = 1;
  // The first number is the table number, which the report prints in place of the book's position;
  // the gap at 2 shows the difference.
  e.covers = {{1, CoverMatch{0, MatchKind::kStemInTitle, 0, 0}, "Az ajtó.jpg"},
              {3, CoverMatch{1, MatchKind::kRatio, 10, 24}, "két sor\t.png"},
              {4, std::nullopt, ""},
              {5, CoverMatch{2, MatchKind::kTitleInStem, 0, 0}, "Kétes.gif"},
              {6, CoverMatch{3, MatchKind::kTitleInStem, 0, 0}, "Elgépelt.gif"},
              {7, vuk, "Vuk.jpg"}};
  EXPECT_EQ(report_text(e),
            "táblázat\tcím\tkép\ttisztított név\tegyezés\tISBN\n"
            "1\tAz ajtó\tAz ajtó.jpg\tAz ajto.jpg\tfájlnév a címben\t9789634152156\n"
            "3\tKét\\tsor\\nés \\\\ jel\tkét sor\\t.png\tket sor.png\t0,8333\t123 (kétes)\n"
            "4\tHiányzó\t\t\tnincs\t\n"
            "5\tKétes\tKétes.gif\tKetes.gif\tcím a fájlnévben\t080442957X\n"
            "6\tElgépelt\tElgépelt.gif\tElgepelt.gif\tcím a fájlnévben\t080442957x9 (kétes)\n"
            "7\tVuk\tVuk.jpg\tVuk.jpg\tfájlnév a címben (több kép is illik rá: 'Vuk 2.jpg')\t"
            "9789631197563\n");
}

// The doubts of a book's data follow its ISBN; a name that cuts a word follows how it matched.
TEST(ReportText, NamesTheIsbnDoubtsAndANameThatCutsAWord) {
  Extraction e;
  // Both books share one ISBN, so each line must name the other's table, 5 and 2. "A kis herceg"
  // also ends inside the word "hercegnő".
  e.books = {book("A kis hercegnő", "A kis herceg.jpg", "9789634152156"),
             book("Abigél", "Abigel.jpg", "9789634152156")};
  e.file_list = {"A kis herceg.jpg", "Abigél.jpg"};
  e.covers = {{2, CoverMatch{0, MatchKind::kStemInTitle, 0, 0}, "A kis herceg.jpg"},
              {5, CoverMatch{1, MatchKind::kStemInTitle, 0, 0}, "Abigél.jpg"}};
  // With two doubts on one ISBN, the further ISBN of the description is told before the shared
  // one.
  e.covers[1].later_isbns = {"9631111111"};
  EXPECT_EQ(report_text(e),
            "táblázat\tcím\tkép\ttisztított név\tegyezés\tISBN\n"
            "2\tA kis hercegnő\tA kis herceg.jpg\tA kis herceg.jpg\tfájlnév a címben (a név egy szó "
            "közepén ér véget)\t9789634152156 (ugyanez az ISBN a(z) 5. táblázatban is)\n"
            "5\tAbigél\tAbigél.jpg\tAbigel.jpg\tfájlnév a címben\t9789634152156 (a leírásban több "
            "ISBN: jelölés áll (9631111111)) (ugyanez az ISBN a(z) 2. táblázatban is)\n");
}

}  // namespace
