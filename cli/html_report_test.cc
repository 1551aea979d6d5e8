/*
 * Runs the built command-line converter as a separate program on generated documents and a folder
 * of covers, then parses the HTML page it writes and checks the resulting tree. The fixture lays
 * down the covers for each test, and run() writes the document, appends both operands and starts
 * the program in the temporary directory, where the relative paths of the tests resolve.
 * expect_rows() then holds the rows of the page, in order, against a list of expected ones. The
 * refusal test and the test with pipes build their own command lines instead of using run().
 */
#include "review/html_report.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "testing/docx_builder.h"
#include "testing/odt_builder.h"
#include "testing/picture_files.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"
#include "testing/xml_tree.h"

namespace {

namespace fs = std::filesystem;

// Only the signature of a PNG. What the fixture appends to it is no image data, so a file made
// from it starts like a picture but cannot be decoded.
const std::string kPng = "\x89PNG\r\n\x1A\n";
// The opening bytes of a JPEG, likewise with no image behind them.
const std::string kJpeg = "\xFF\xD8\xFF\xE0";
// Carries both kinds of quote, an ampersand and a whole element, so it would break an attribute
// value as well as running text if it were written to the page unescaped.
const std::string kHostileTitle = "Kis \"Vakond\" & <script>alert('x')</script>";
const std::string kHostileAuthor = "O'Brien & <b>Társa</b>";

// Builds the three rows that describe one book: headings, the book itself, and a description that
// carries the ISBN. An empty isbn puts a sentence without any number in its place, so
// book_table("Szabó Magda", "Abigél", "") ends with the row "Leírás.", "", "Nincs szám.", which
// the page must report as no-isbn and not as a doubtful one.
TableTexts book_table(const std::string& author, const std::string& title,
                      const std::string& isbn) {
  return {{"Sorszám", "Szerző", "Cím", "Kiadó"},
          {"1.", author, title, "Móra"},
          {"Leírás.", "", isbn.empty() ? "Nincs szám." : "ISBN: " + isbn}};
}

// What one row of the page must say about a book.
struct ExpectedRow {
  // The number of the book's table in the document, counted from 1. The row's id is built from it
  // too, as in "table-2".
  std::string table;
  std::string title;
  // The file's name exactly as the folder has it, or empty for a book that got no cover.
  std::string entry;
  // The name without accents and special characters: "Az ajtó #1%.png" becomes "Az ajto 1.png".
  // Blanks stay, so dropping the '&' between two of them leaves a double blank in the name
  // expected for table 8.
  std::string cleaned;
  // Either the direction of the containment (title in the file name, or file name in the title) or
  // the ratio with four decimals and a decimal comma, such as "0,8000". Empty when there is no
  // cover.
  std::string match_code;
  // The class names that stand beside "mark" on the row's marks. As a set, it ignores their order
  // and repetition.
  std::set<std::string> marks;
};

// A catalogue whose every book meets its cover in one way only, whatever order the folder lists
// its entries in: strong and weak containment, strong and weak ratios, one file for two books, a
// title full of markup.
class HtmlReportRun : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so every test starts from this same
  // folder, whatever an earlier one wrote into its own.
  HtmlReportRun() {
    // The blank, the accented letter, '#' and '%' in this name all need percent-encoding in a
    // link, and a link is what the page falls back on when a picture cannot be decoded.
    picture("Az ajtó #1%.png", kPng + std::string(70 * 1024, 'x'));  // no picture inside
    picture("Anna.JPG", png_file(60, 90, std::vector<unsigned char>(60 * 90 * 4, 180)));  // a PNG
    picture("koszivu_ember.jpg", kJpeg + "jókai");
    // Neither name contains the other here, so the match with "Tüskevár" has to come from the
    // ratio, and a low one.
    picture("Tüske 1957 kiadás.jpg", kJpeg + "tüskevár");
    picture("Ló.png", kPng + "ló");
    // Fits both volumes of the title equally, which is how one file comes to serve two books.
    picture("Egri csillagok.jpg", kJpeg + "egri");
    picture("Kis \"Vakond\" & <script>.png", kPng + "vakond");
    picture("Sorstalanság.JPEG", kJpeg + "sorstalanság");  // extensions in any case
    picture("Thumbs.db", "no picture");
    picture("._Anna.JPG", "macOS companion");  // would be taken for "Édes Anna" if a candidate
    picture(".rejtett.png", kPng + "hidden");
    // create_directory() makes one level only, so the covers folder must exist by now; the
    // picture() calls above have created it. The subfolder itself must turn up on the page among
    // the entries that can be no cover.
    fs::create_directory(fs::path(covers_) / "régi");
    // The page goes into this folder in most tests. It has to be made here, because the program
    // refuses a page whose folder is missing.
    fs::create_directory(dir_.path() / "out");
  }

  // Writes into the folder that covers_ names, so a picture added later, as catalogue() does, is
  // seen by the next run.
  void picture(const std::string& name, const std::string& bytes) {
    dir_.touch("képek/" + name, bytes);
  }

  // Writes the document and returns its path. The numbers "1234" and "42" are there to be marked
  // as doubtful ISBNs. The two problem books are appended at the end, so the first eight keep the
  // table numbers 1 to 8 and strong_and_weak_rows() holds for both kinds of document.
  std::string catalogue(bool with_problems) {
    std::vector<TableTexts> tables = {
        book_table("Szabó Magda", "Az ajtó", "9789631433289"),
        book_table("Kosztolányi Dezső", "Édes Anna", "9789632276540"),
        book_table("Jókai Mór", "Kőszívű ember fiai", "9789632279633"),
        book_table("Fekete István", "Tüskevár", "9789634150152"),
        book_table("Ismeretlen", "Kis lovak útja", "1234"),
        book_table("Gárdonyi Géza", "Egri csillagok I.", "9789634152156"),
        book_table("Gárdonyi Géza", "Egri csillagok II.", "9789634152163"),
        book_table(kHostileAuthor, kHostileTitle, "42"),
    };
    if (with_problems) {
      // Added only together with its book. In a run without problems this picture would belong to
      // nobody and would appear among the unmatched ones, where just one is expected.
      picture("Abigél.gif", "GIF89a");
      tables.push_back(book_table("Valaki", "Hiányzó könyv", "999"));
      tables.push_back(book_table("Szabó Magda", "Abigél", ""));
    }
    return write_docx(dir_.file("könyvek.docx"), tables);
  }

  // Puts the options first, then the document and the folder. The document is written again on
  // each call, so a test that runs twice converts the same content both times.
  ProgramResult run(const std::vector<std::string>& options, bool with_problems) {
    std::vector<std::string> args = options;
    args.push_back(catalogue(with_problems));
    args.push_back(covers_);
    return run_program(cli_path(), args, dir_.path().string());
  }

  // Lies in a folder beside the covers, so a relative link from the page to a picture has to climb
  // one level first.
  std::string page_path() const { return dir_.file("out/borítók.html"); }

  // The rows of the eight sound books in document order. Table 3 has a ratio of 0,8000 and no mark
  // while table 4 has 0,4800 and is marked, so the limit must lie between them. In table 5 the two
  // letters of "Lo" are found inside "lovak", which makes the match both short and cut out of a
  // word; "Anna" in table 2 is a whole word and gets no mark.
  static std::vector<ExpectedRow> strong_and_weak_rows() {
    return {
        {"1", "Az ajtó", "Az ajtó #1%.png", "Az ajto 1.png", "cím a fájlnévben", {}},
        {"2", "Édes Anna", "Anna.JPG", "Anna.JPG", "fájlnév a címben", {}},
        {"3", "Kőszívű ember fiai", "koszivu_ember.jpg", "koszivu_ember.jpg", "0,8000", {}},
        {"4", "Tüskevár", "Tüske 1957 kiadás.jpg", "Tuske 1957 kiadas.jpg", "0,4800",
         {"low-ratio"}},
        {"5", "Kis lovak útja", "Ló.png", "Lo.png", "fájlnév a címben",
         {"short-match", "word-cut", "doubtful-isbn"}},
        {"6", "Egri csillagok I.", "Egri csillagok.jpg", "Egri csillagok.jpg", "fájlnév a címben",
         {"shared"}},
        {"7", "Egri csillagok II.", "Egri csillagok.jpg", "Egri csillagok.jpg", "fájlnév a címben",
         {"shared"}},
        {"8", kHostileTitle, "Kis \"Vakond\" & <script>.png", "Kis Vakond  script.png",
         "fájlnév a címben", {"doubtful-isbn", "word-cut"}},
    };
  }

  TempDir dir_;
  // Must stay declared after dir_: members are initialised in the order of their declaration, and
  // this initialiser already calls dir_.file().
  std::string covers_ = dir_.file("képek");
};

// Collects the marks of a row by splitting each class attribute at its blanks: "mark low-ratio"
// yields "low-ratio". The check for visible text is an EXPECT, because GoogleTest's ASSERT macros
// cannot be used in a function that returns a value.
std::set<std::string> marks_of(const XmlNode& row) {
  std::set<std::string> marks;
  for (const XmlNode* mark : row.with_class("mark")) {
    std::istringstream words(mark->attribute("class"));
    std::string word;
    while (words >> word) {
      if (word != "mark") marks.insert(word);
    }
    EXPECT_FALSE(mark->text_content().empty()) << "a mark must be visible";
  }
  return marks;
}

// Compares rows by position, so the order on the page is checked along with the content. A failed
// ASSERT leaves only this function; the calling test goes on with its own checks.
void expect_rows(const XmlNode& page, const std::vector<ExpectedRow>& expected) {
  std::vector<const XmlNode*> rows = page.find_all(
      [](const XmlNode& n) { return n.name == "tr" && n.has_class("book"); });
  // Stops here on a different count, since the loop below indexes both lists with the same i.
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const XmlNode& row = *rows[i];
    const ExpectedRow& want = expected[i];
    SCOPED_TRACE("row " + std::to_string(i) + ", table " + want.table);
    EXPECT_EQ(row.text_of_class("table-number"), want.table);
    EXPECT_EQ(row.text_of_class("title"), want.title);
    EXPECT_EQ(row.text_of_class("entry"), want.entry);
    EXPECT_EQ(row.text_of_class("cleaned"), want.cleaned);
    // A book without a cover may have no match-code element at all. That counts as empty text, the
    // same as in ExpectedRow.
    EXPECT_EQ(row.with_class("match-code").empty() ? "" : row.text_of_class("match-code"),
              want.match_code);
    EXPECT_EQ(marks_of(row), want.marks);
    // The row's own class is derived from its marks. A doubtful ISBN alone makes no row weak,
    // because it says nothing about the cover: table 8 is weak through word-cut only.
    bool weak = want.marks.count("low-ratio") || want.marks.count("short-match") ||
                want.marks.count("shared") || want.marks.count("word-cut");
    EXPECT_EQ(row.has_class("weak"), weak);
    // Missing is separate from weak. Table 10 has a good cover but no ISBN, so it must be missing
    // and not weak.
    EXPECT_EQ(row.has_class("missing"), want.marks.count("no-cover") || want.marks.count("no-isbn"));
  }
}

// Returns the single cell of a summary row as text. When the row is absent or has another number
// of cells, a text in brackets comes back, such as "(no count-books)", so the comparison fails
// with a readable reason instead of a null pointer.
std::string summary_count(const XmlNode& page, const std::string& id) {
  const XmlNode* row = page.element_with_id(id);
  if (!row) return "(no " + id + ")";
  auto cells = row->elements_named("td");
  return cells.size() == 1 ? cells[0]->text_content() : "(cells)";
}

// Null stands for a missing row, for no image and also for more than one, so callers must assert
// the result before they use it.
const XmlNode* image_of(const XmlNode& page, const std::string& table) {
  const XmlNode* row = page.element_with_id("table-" + table);
  if (!row) return nullptr;
  auto images = row->elements_named("img");
  return images.size() == 1 ? images[0] : nullptr;
}

TEST_F(HtmlReportRun, ShowsEveryBookWithItsCoverAndMarksTheWeakOnes) {
  ProgramResult result = run({"--report-html", page_path(), "-o", "import.xml"}, false);
  // Without a successful run there is no page to parse, hence ASSERT and not EXPECT.
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(fs::exists(dir_.file("import.xml")));
  EXPECT_NE(result.out.find("Borítójelentés: " + page_path()), std::string::npos) << result.out;
  // The page is read as XML, so it must also be well-formed: one unclosed tag or bare '&' would be
  // a failure.
  XmlNode page = parse_xml_tree(read_file(page_path()));

  EXPECT_EQ(page.name, "html");
  EXPECT_EQ(page.attribute("lang"), "hu");
  auto metas = page.find_all([](const XmlNode& n) { return n.attribute("charset") == "utf-8"; });
  EXPECT_EQ(metas.size(), 1u);
  expect_rows(page, strong_and_weak_rows());

  // The kinds of match add up to the books: containment in tables 1, 2, 5, 6, 7 and 8, ratio in 3
  // and 4. The weak ones are tables 4 to 8.
  EXPECT_EQ(summary_count(page, "count-books"), "8");
  EXPECT_EQ(summary_count(page, "count-containment"), "6");
  EXPECT_EQ(summary_count(page, "count-ratio"), "2");
  EXPECT_EQ(summary_count(page, "count-weak"), "5");  // the hostile title's picture cuts a word
  EXPECT_EQ(summary_count(page, "count-no-cover"), "0");
  EXPECT_EQ(summary_count(page, "count-doubtful-isbn"), "2");

  // Pictures travel inside the page as thumbnails, told by their bytes; one that cannot be
  // decoded is linked relative to the page, every segment percent-encoded, and marked.
  const XmlNode* anna = image_of(page, "2");
  ASSERT_TRUE(anna);
  // The file is a PNG named .JPG, yet the page must hold a JPEG: the thumbnail is encoded anew, so
  // its type follows neither the name nor the original bytes.
  EXPECT_TRUE(anna->attribute("src").starts_with("data:image/jpeg;base64,")) << anna->attribute("src");
  EXPECT_TRUE(page.element_with_id("table-2")->with_class("thumb-failed").empty());
  const XmlNode* ajto = image_of(page, "1");
  ASSERT_TRUE(ajto);
  // Each byte of the UTF-8 text is encoded by itself, so "é" becomes %C3%A9 and "ó" becomes
  // %C3%B3, while '#' is %23 and '%' is %25. The slashes between the segments stay as they are,
  // and the alt text keeps the plain name.
  EXPECT_EQ(ajto->attribute("src"), "../k%C3%A9pek/Az%20ajt%C3%B3%20%231%25.png");
  EXPECT_EQ(ajto->attribute("alt"), "Az ajtó #1%.png");
  EXPECT_EQ(page.element_with_id("table-1")->text_of_class("thumb-failed"), "a kép nem olvasható be");

  // Only pictures that no book got are shown at the end; entries that can be no cover are only
  // named.
  std::vector<std::string> unmatched;
  for (const XmlNode* item : page.with_class("unmatched")) {
    unmatched.push_back(item->text_of_class("entry"));
    EXPECT_EQ(item->elements_named("img").size(), 1u);
  }
  EXPECT_EQ(unmatched, std::vector<std::string>{"Sorstalanság.JPEG"});
  std::set<std::string> others;
  for (const XmlNode* other : page.with_class("other")) others.insert(other->text_content());
  // Both names with a leading dot belong here even though they end like pictures, so neither may
  // be offered to a book or shown as unmatched.
  EXPECT_EQ(others,
            (std::set<std::string>{"Thumbs.db", "régi", "._Anna.JPG", ".rejtett.png"}));
}

TEST_F(HtmlReportRun, TextsFromTheDocumentAndTheFolderNeverBecomeMarkup) {
  ProgramResult result = run({"--report-html", page_path()}, false);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  XmlNode page = parse_xml_tree(read_file(page_path()));
  // Holds only while the page has no script or b element of its own; adding one to the layout
  // would make this check fail too.
  EXPECT_TRUE(page.elements_named("script").empty());
  EXPECT_TRUE(page.elements_named("b").empty());
  const XmlNode* row = page.element_with_id("table-8");
  ASSERT_TRUE(row);
  // The parser undoes one level of escaping, so equality with the raw text shows that the title
  // was escaped exactly once. Escaping it twice would leave "&amp;" in the text.
  EXPECT_EQ(row->text_of_class("title"), kHostileTitle);
  EXPECT_EQ(row->text_of_class("author"), kHostileAuthor);
  const XmlNode* image = image_of(page, "8");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->attribute("alt"), "Kis \"Vakond\" & <script>.png");
  // The page's title names the document, escaped like the rest.
  EXPECT_EQ(page.elements_named("title").at(0)->text_content(), "Borítók – könyvek.docx");
}

TEST_F(HtmlReportRun, CheckPutsTheBooksThatStopAConversionFirst) {
  ProgramResult result = run({"--check", "--report-html", page_path()}, true);
  // The problems still make the exit code 1, but with --check the page is written all the same.
  EXPECT_EQ(result.exit_code, 1) << result.err;
  XmlNode page = parse_xml_tree(read_file(page_path()));
  // Tables 9 and 10 stand last in the document and must come first on the page. The other eight
  // follow in their usual order with unchanged rows.
  std::vector<ExpectedRow> rows = {
      {"9", "Hiányzó könyv", "", "", "", {"no-cover", "doubtful-isbn"}},
      {"10", "Abigél", "Abigél.gif", "Abigel.gif", "fájlnév a címben", {"no-isbn"}},
  };
  for (const ExpectedRow& row : strong_and_weak_rows()) rows.push_back(row);
  expect_rows(page, rows);
  EXPECT_EQ(page.with_class("problem").size(), 2u);
  EXPECT_TRUE(page.element_with_id("table-9")->elements_named("img").empty());
  EXPECT_EQ(summary_count(page, "count-books"), "10");
  // The six containments of the sound books and "Abigél". Table 9 has no match, so it enters
  // neither kind.
  EXPECT_EQ(summary_count(page, "count-containment"), "7");
  EXPECT_EQ(summary_count(page, "count-no-cover"), "1");
  EXPECT_EQ(summary_count(page, "count-no-isbn"), "1");
  // Tables 5, 8 and 9. Table 10 has no number at all and is counted under count-no-isbn instead.
  EXPECT_EQ(summary_count(page, "count-doubtful-isbn"), "3");
  // A check writes no import file, so the page has no output element to name one.
  EXPECT_FALSE(page.element_with_id("output"));
}

TEST_F(HtmlReportRun, NoPageUnlessTheConversionCompletes) {
  // The same faulty document as in the test above, but without --check, so the run ends in an
  // error before any file is left behind.
  ProgramResult result = run({"--report-html", page_path()}, true);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("Hiányzó könyv"), std::string::npos) << result.err;
  // The notice about the page must be the last thing said, after the problems themselves, and it
  // names the options that do give a page for such a document.
  EXPECT_TRUE(result.err.ends_with(
      "\nA HTML jelentés nem készült el, mert a futás hibával leállt. Hibás dokumentumról a "
      "--check --report-html FÁJL készít jelentést, minden hibával együtt.\n"))
      << result.err;
  EXPECT_FALSE(fs::exists(page_path()));
  EXPECT_FALSE(fs::exists(dir_.file("import.xml")));
}

// A page path that would destroy the document, the import file or a picture, or whose folder is
// missing, is refused before anything is written.
TEST_F(HtmlReportRun, RefusesAPagePathThatWouldHarmAnInputOrCannotBeWritten) {
  // Written directly and not through run(), since the cases below spell out whole command lines,
  // operands included.
  std::string docx = catalogue(false);
  const std::string docx_before = read_file(docx);
  // The page is checked before the document is read, so the refusal says "the document" of
  // either format.
  std::string odt = write_odt(dir_.file("könyvek.odt"), {book_table("Szabó Magda", "Az ajtó", "")});
  const std::string picture_before = read_file(covers_ + "/Ló.png");
  // Each message is only a part of the expected error text. The paths vary in form:
  // "./könyvek.docx" and "out/../out/x.xml" name a protected file by another spelling, so
  // comparing the strings would not be enough. "képek/új.png" does not exist yet, which shows that
  // the folder and the picture-like name suffice for a refusal.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"the document", {"--report-html", docx, docx, covers_},
       "A HTML jelentés nem írhatja felül a dokumentumot: " + docx},
      {"the document with --check", {"--check", "--report-html=./könyvek.docx", docx, covers_},
       "nem írhatja felül a dokumentumot: ./könyvek.docx"},
      {"an OpenDocument text", {"--report-html", odt, odt, covers_},
       "nem írhatja felül a dokumentumot: " + odt},
      {"the import file", {"-o", "out/x.xml", "--report-html", "out/../out/x.xml", docx, covers_},
       "az XML fájlt"},
      {"a picture", {"--report-html", covers_ + "/Ló.png", docx, covers_}, "a borítóképek mappájába"},
      {"a new picture-named file among the pictures",
       {"--report-html", "képek/új.png", docx, covers_}, "a borítóképek mappájába"},
      {"a missing folder", {"--report-html", "nincs/ilyen.html", docx, covers_}, "nem hozható létre"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramResult result = run_program(cli_path(), c.args, dir_.path().string());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Covers the default import file as well as the one given with -o, since a refused page must
    // stop the whole conversion.
    EXPECT_FALSE(fs::exists(dir_.file("import.xml")));
    EXPECT_FALSE(fs::exists(dir_.file("out/x.xml")));
  }
  // An exit code of 1 alone would not show that the files survived, so their bytes are compared
  // with those read before the loop.
  EXPECT_EQ(read_file(docx), docx_before);
  EXPECT_EQ(read_file(covers_ + "/Ló.png"), picture_before);
  EXPECT_FALSE(fs::exists(covers_ + "/új.png"));
}

// A page is no picture, so it may lie among them, and a second run neither refuses it nor takes
// it for a cover.
TEST_F(HtmlReportRun, APageAmongThePicturesIsWrittenAndLeftAloneByTheNextRun) {
  // Both rounds share one folder: the second finds the page and the import file that the first
  // left among the covers.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ProgramResult result = run({"--report-html", "képek/borítók.html", "-o", "képek/import.xml"},
                               false);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    XmlNode page = parse_xml_tree(read_file(covers_ + "/borítók.html"));
    expect_rows(page, strong_and_weak_rows());
    std::set<std::string> others;
    for (const XmlNode* other : page.with_class("other")) others.insert(other->text_content());
    // The first page cannot name files that were not there when the folder was listed. The second
    // lists both as other entries, while the rows of the books stay the same.
    EXPECT_EQ(others.count("borítók.html"), round == 2 ? 1u : 0u);
    EXPECT_EQ(others.count("import.xml"), round == 2 ? 1u : 0u);
  }
}

}  // namespace

// A named pipe or a device among the covers, under a picture's name: the page is written without
// waiting for either to give a byte. `timeout` ends a program that would wait for ever.
TEST(HtmlReportOfOddFiles, APipeOrADeviceWithAPictureNameDoesNotHoldThePage) {
  TempDir dir;
  write_docx(dir.file("könyvek.docx"), {book_table("Szabó Magda", "Az ajtó", "9789630797306")});
  dir.touch("képek/Az ajtó.png", png_file(30, 40, std::vector<unsigned char>(30 * 40 * 4, 90)));
  // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody does
  // here. This one also carries the title of the only book, so it competes with the real picture.
  ASSERT_EQ(::mkfifo(dir.file("képek/Az ajtó 2.jpg").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.file("képek/Sorstalanság.jpg").c_str(), 0600), 0);
  // Reading this device never comes to an end, so a program that tried to load the whole file
  // would not finish.
  fs::create_symlink("/dev/zero", dir.file("képek/Egri csillagok.gif"));
  // A relative link target is resolved from the link's own folder, so this leads to the pipe
  // beside it.
  fs::create_symlink("Sorstalanság.jpg", dir.file("képek/Ló.webp"));
  // GNU timeout exits with 124 when the time runs out, so an exit code of 0 also proves that the
  // program ended by itself within 30 seconds.
  ProgramResult result =
      run_program("/usr/bin/timeout", {"30", cli_path(), "--report-html", "lap.html", "-o",
                                       "import.xml", "könyvek.docx", "képek"},
                  dir.path().string());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  XmlNode page = parse_xml_tree(read_file(dir.file("lap.html")));
  // The book must get the regular picture and show it as a thumbnail, not the pipe with the
  // similar name.
  const XmlNode* cover = image_of(page, "1");
  ASSERT_TRUE(cover);
  EXPECT_TRUE(cover->attribute("src").starts_with("data:image/jpeg;base64,"));
}
