#include "review/html_report.h"

#include <gtest/gtest.h>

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

}  // namespace
