// --check and --report end to end: every problem of a document at once, and the per-book report.

#include <filesystem>

#include "testing/cli_test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs the converter with --check or --report on small catalogues and compares exit code, standard
// output and standard error with the full expected text. Problems go to standard error and make a
// check exit with 1, while doubts go there too but leave the exit code at 0. The fixture supplies
// three pictures and each test writes its own konyvek.docx before running. The two text builders
// here spell out the problem messages, whose table numbers start at 1.
std::string cover_problem(int table, const std::string& title) {
  return "Hiba a(z) " + std::to_string(table) +
         ". táblázatnál!\n\nNem található megfelelő kép a következő könyvhöz:\n'" + title +
         "'\n\nKérlek, ellenőrizd a képek mappáját!";
}

std::string isbn_problem(int table, const std::string& title) {
  return "Hiba a(z) " + std::to_string(table) +
         ". táblázatnál!\n\nHiányzik az ISBN szám a következő könyvnél:\n'" + title + "'";
}

// Six tab-separated columns. A report row keeps its tabs when a value is missing, so a book
// without a picture has two empty fields before "nincs".
const char kHeader[] = "táblázat\tcím\tkép\ttisztított név\tegyezés\tISBN\n";

// The three names cover three ways of matching: "Ajtó" lies inside the title "Az ajtó", the title
// "Abigél" lies inside its file name, and "Az arany ember" differs from "Az aranyember" by one
// space.
class CliCheckTest : public CliTest {
 protected:
  void SetUp() override {
    cover("Ajtó.jpg");
    cover("Abigél (borító).png");
    cover("Az arany ember.jpg");
  }
};

TEST_F(CliCheckTest, ReportsEveryProblemOfTheDocumentAndWritesNothing) {
  // Table 2 lacks a picture, table 3 an ISBN and table 4 both. The lone heading row of table 5 is
  // no book and no problem, yet it uses up a number, so the last book is reported as table 6.
  write_document({
      book_table("Szabó Magda", "Az ajtó", "Emerenc. ISBN: 111"),
      book_table("Fekete István", "Tüskevár", "Nyár. ISBN: 222"),
      book_table("Szabó Magda", "Abigél", "Leírás ISBN nélkül."),
      book_table("Kertész Imre", "Sorstalanság", "Sem kép, sem szám."),
      {{"csak fejléc", "", ""}},
      book_table("Jókai Mór", "Az aranyember", "Tímár Mihály. ISBN: 555"),
  });
  ProgramResult r = run({"--check", "konyvek.docx", "képek"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  // Problems come in table order with a blank line between them, and within table 4 the picture
  // comes before the ISBN. The doubt line counts 111, 222 and 555; the two missing ISBNs are
  // problems and are not counted again.
  EXPECT_EQ(r.err, cover_problem(2, "Tüskevár") + "\n\n" + isbn_problem(3, "Abigél") + "\n\n" +
                       cover_problem(4, "Sorstalanság") + "\n\n" +
                       isbn_problem(4, "Sorstalanság") + "\n" +
                       "Figyelem: 3 kétes ISBN – nézd át az „Ellenőrzés” ablakban!\n");
  // No -o is given, so the default import.xml is the name a run would have written.
  EXPECT_FALSE(fs::exists(file("import.xml")));

  r = run({"--check", "--report", "konyvek.docx", "képek"});
  EXPECT_EQ(r.exit_code, 1);
  // The report goes to standard output even though the check fails. Books with problems keep their
  // rows: table 2 shows its doubtful ISBN beside an empty picture. The cleaned name drops accents
  // and brackets, and the score of a near match has a decimal comma.
  EXPECT_EQ(r.out, std::string(kHeader) +
                       "1\tAz ajtó\tAjtó.jpg\tAjto.jpg\tfájlnév a címben\t111 (kétes)\n"
                       "2\tTüskevár\t\t\tnincs\t222 (kétes)\n"
                       "3\tAbigél\tAbigél (borító).png\tAbigel borito.png\tcím a fájlnévben\t\n"
                       "4\tSorstalanság\t\t\tnincs\t\n"
                       "6\tAz aranyember\tAz arany ember.jpg\tAz arany ember.jpg\t0,9630\t"
                       "555 (kétes)\n");
}

TEST_F(CliCheckTest, ACleanDocumentGivesTheNumberOfBooks) {
  // Both ISBNs have a right check digit, otherwise a doubt line would appear. For 0 8044 2957 X
  // the weighted sum is 209 = 19 × 11, with X counting as 10.
  write_document({book_table("Szabó Magda", "Az ajtó", "Emerenc. ISBN: 978-963-07-9730-6"),
                  book_table("Szabó Magda", "Abigél", "Vitay Georgina. ISBN: 0 8044 2957 X")});
  // The option stands between the two paths on purpose: its place among them must not matter.
  ProgramResult r = run({"konyvek.docx", "--check", "képek"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "2 könyv ellenőrizve, hiba nem található.\n");
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(fs::exists(file("import.xml")));
}

TEST_F(CliCheckTest, ReportFollowsTheSummaryOfANormalRun) {
  write_document({book_table("Szabó Magda", "Az ajtó", "Emerenc. ISBN: 111"),
                  book_table("Szabó Magda", "Abigél", "Vitay Georgina. ISBN: 978-963-415-215-6"),
                  book_table("Jókai Mór", "Az aranyember", "Tímár Mihály. ISBN: 555")});
  ProgramResult r = run({"--report", "konyvek.docx", "képek"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The order is fixed: the summary first, then the report. A whole ISBN is shown without its
  // hyphens, while 111 and 555 are marked and do not stop the run.
  EXPECT_EQ(r.out, "Sikeresen generálva: import.xml\n3 könyv feldolgozva.\n" +
                       std::string(kHeader) +
                       "1\tAz ajtó\tAjtó.jpg\tAjto.jpg\tfájlnév a címben\t111 (kétes)\n"
                       "2\tAbigél\tAbigél (borító).png\tAbigel borito.png\tcím a fájlnévben\t"
                       "9789634152156\n"
                       "3\tAz aranyember\tAz arany ember.jpg\tAz arany ember.jpg\t0,9630\t"
                       "555 (kétes)\n");
  EXPECT_TRUE(fs::exists(file("import.xml")));
}

}  // namespace

namespace {

// What deserves a look but stops nothing: the check succeeds, lists the tables whose later rows
// are not read, and counts every kind of doubt on standard error, as a run does.
TEST_F(CliCheckTest, DoubtsAreCountedAndMergedTablesNamed) {
  std::vector<std::vector<std::string>> merged =
      book_table("Szabó Magda", "Az ajtó", "Emerenc. ISBN: 978-963-07-9730-6");
  // book_table gives three rows, so these two make five. The second book sits in rows that are not
  // read: "Abigél" is neither counted nor reported as a problem.
  merged.push_back({"", "Szabó Magda", "Abigél"});
  merged.push_back({"Vitay Georgina. ISBN: 0 8044 2957 X", "", ""});
  // 978-963-415-215-7 has a wrong check digit: its weighted sum is 121, and only a last digit of 6
  // gives 120, a multiple of 10. Both Jókai titles match "Az arany ember.jpg", which makes the two
  // books with a shared picture.
  write_document({merged,
                  book_table("Jókai Mór", "Az aranyember", "Tímár. ISBN: 978-963-415-215-7"),
                  book_table("Jókai Mór", "Az arany ember", "Noémi. ISBN: 978-963-415-215-6")});
  ProgramResult r = run({"--check", "konyvek.docx", "képek"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "3 könyv ellenőrizve, hiba nem található.\n");
  EXPECT_EQ(r.err,
            "Figyelem a(z) 1. táblázatnál ('Az ajtó'): a táblázat 5 sorából csak az első hármat "
            "olvassa a program.\n"
            "Figyelem: 1 kétes ISBN, 2 könyv közös képpel, 1 táblázat háromnál több sorral – "
            "nézd át az „Ellenőrzés” ablakban!\n");

  // A conversion leaves out the line that names table 1, because run_conversion calls print_doubts
  // without the tables; the line of counts stays the same.
  r = run({"konyvek.docx", "képek"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "Sikeresen generálva: import.xml\n3 könyv feldolgozva.\n");
  EXPECT_EQ(r.err,
            "Figyelem: 1 kétes ISBN, 2 könyv közös képpel, 1 táblázat háromnál több sorral – "
            "nézd át az „Ellenőrzés” ablakban!\n");
}

}  // namespace

namespace {

// A stray short name fits every title: the books that share it are named ten at most, the rest
// counted, alike on the page and in the report; the count of the doubt stays the whole group.
TEST_F(CliCheckTest, APictureSharedByManyBooksIsToldInABoundedText) {
  // The pictures of SetUp must go first, since "Abigél (borító).png" would be a better match for
  // these titles than a.jpg.
  fs::remove_all(file("képek"));
  cover("a.jpg");
  std::vector<std::vector<std::vector<std::string>>> tables;
  // Thirteen books are enough to pass the limit: ten are named and three are left for the "még 3"
  // at the end.
  for (int i = 1; i <= 13; ++i) {
    tables.push_back(book_table("Szabó Magda", "Abigél " + std::to_string(i),
                                "Leírás. ISBN: 978-963-07-9730-6"));
  }
  write_document(tables);
  ProgramResult r = run({"--check", "--report", "--report-html", "lap.html", "konyvek.docx",
                         "képek"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::string shared = "közös kép: 1., 2., 3., 4., 5., 6., 7., 8., 9., 10. táblázat és még 3";
  // "a" stops inside "Abigél", and the copied rows share one ISBN: doubts of their own.
  EXPECT_NE(r.out.find("13\tAbigél 13\ta.jpg\ta.jpg\tfájlnév a címben (a név egy szó közepén ér "
                       "véget) (" + shared + ")\t"),
            std::string::npos)
      << r.out;
  // The counts are of books, not of groups: one picture shared by thirteen books counts as 13,
  // although the text names ten.
  EXPECT_EQ(r.err,
            "Figyelem: 13 könyv közös ISBN-nel, 13 gyenge képtalálat, 13 könyv közös képpel – nézd "
            "át az „Ellenőrzés” ablakban!\n");
  std::string page = read_text_file(file("lap.html"));
  EXPECT_NE(page.find("<span class=\"mark shared\">" + shared + "</span>"), std::string::npos);
  // The word "táblázat" stands once, after the last number named, so a list that ran one book too
  // far would read "11. táblázat".
  EXPECT_EQ(page.find("11. táblázat"), std::string::npos);
}

}  // namespace
