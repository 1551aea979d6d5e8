#include "review/html_report.h"

#include <gtest/gtest.h>

#include "testing/picture_files.h"
#include "testing/temp_dir.h"

namespace {

// The marks of a book may name folder entries: other pictures that fit its title. They are the
// user's text and never become markup.
TEST(HtmlReport, MarksThatNameEntriesAreEscaped) {
  Extraction e;
  e.file_list = {"Vuk.jpg", "Vuk <b>2</b>.jpg", "Vuk & Karak.png"};
  Book book;
  book.author = "Fekete István";
  book.title = "Vuk";
  book.isbn = "9789631197563";
  book.image = "Vuk.jpg";
  e.books.push_back(book);
  CoverMatch match{0, MatchKind::kStemInTitle, 0, 0};
  match.other_fits = {1, 2};
  match.other_fit_count = 2;
  e.covers.push_back({1, match, "Vuk.jpg"});
  std::string page = html_report(e, {"k.docx", "képek", "out/r.html", std::nullopt, true});
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("több kép is illik rá: &#39;Vuk &lt;b&gt;2&lt;/b&gt;.jpg&#39;, &#39;Vuk "
                      "&amp; Karak.png&#39;"),
            std::string::npos)
      << page;
}

// A cover named by the book's ISBN is counted on its own; a book whose table holds more rows
// than are read is yellow; a problem's hint stands below it.
TEST(HtmlReport, CountsIsbnNamedCoversAndShowsUnreadTablesAndHints) {
  Extraction e;
  e.file_list = {"9789631197563.jpg", "Vuk.jpg"};
  Book book;
  book.author = "Fekete István";
  book.title = "Vuk";
  book.isbn = "9789631197563";
  book.image = "9789631197563.jpg";
  e.books = {book, book};
  e.books[1].image = "Vuk.jpg";
  e.books[1].isbn = "9789634152156";  // one ISBN for both would make both yellow
  e.covers.push_back({1, CoverMatch{0, MatchKind::kIsbn, 0, 0}, "9789631197563.jpg"});
  e.covers.push_back({2, CoverMatch{1, MatchKind::kStemInTitle, 0, 0}, "Vuk.jpg"});
  e.covers[1].unread_table_rows = 5;
  e.problems = {"A 7. táblázat hibás."};
  e.problem_hints = {"Csak az „ISBN:” jelet olvassa a program."};
  std::string page = html_report(e, {"k.docx", "képek", "out/r.html", std::nullopt, true});
  EXPECT_NE(page.find("<tr id=\"count-isbn-named\"><th>Borító az ISBN alapján (ISBN a "
                      "fájlnévben)</th><td>1</td></tr>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<tr class=\"book\" id=\"table-1\">"), std::string::npos) << page;
  EXPECT_NE(page.find("<tr class=\"book weak\" id=\"table-2\">"), std::string::npos) << page;
  EXPECT_NE(page.find("<li class=\"problem\">A 7. táblázat hibás.\nCsak az „ISBN:” jelet "
                      "olvassa a program.</li>"),
            std::string::npos)
      << page;
}

}  // namespace

namespace {

// The thumbnails are decoded side by side, yet each lands where a decoding in order would have
// put it: pictures of different sizes and colours, one that cannot be decoded, one shared by two
// books and several that no book got give the same page on one thread and on many.
TEST(HtmlReport, TheSamePageOnOneThreadAndOnMany) {
  TempDir dir;
  Extraction e;
  for (int i = 0; i < 24; ++i) {
    std::string name = "kep " + std::to_string(i) + ".jpg";
    std::string bytes = i == 5 ? std::string("nem kép")
                               : jpeg_file(picture_of(40 + 13 * i, 300 - 7 * i, [i](int x, int y) {
                                   return std::array<unsigned char, 3>{
                                       static_cast<unsigned char>(x * i), static_cast<unsigned char>(y),
                                       static_cast<unsigned char>(10 * i)};
                                 }));
    dir.touch("kepek/" + name, bytes);
    e.file_list.push_back(name);
  }
  for (size_t book = 0; book < 10; ++book) {
    Book b;
    b.author = "Ismeretlen";
    b.title = "Könyv " + std::to_string(book);
    b.isbn = "9789631197563";
    size_t entry = book == 9 ? 0 : 2 * book;
    b.image = e.file_list[entry];
    e.books.push_back(b);
    e.covers.push_back({book + 1, CoverMatch{entry, MatchKind::kStemInTitle, 0, 0}, b.image});
  }
  HtmlReportSettings settings{"k.docx", dir.file("kepek"), dir.file("r.html"), std::nullopt, true};
  settings.threads = 1;
  std::string in_order = html_report(e, settings);
  EXPECT_NE(in_order.find("a kép nem olvasható be"), std::string::npos);
  for (unsigned threads : {4u, 0u}) {
    SCOPED_TRACE(threads);
    settings.threads = threads;
    EXPECT_EQ(html_report(e, settings), in_order);
  }
}

}  // namespace
