#include "conversion/book_extraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/failure.h"
#include "testing/docx_builder.h"
#include "testing/temp_dir.h"

namespace {

const RowTexts kHeading = {"Szerző", "Cím", "Kiadó"};

std::string cover_failure(int table, const std::string& title) {
  return "Hiba a(z) " + std::to_string(table) +
         ". táblázatnál!\n\nNem található megfelelő kép a következő könyvhöz:\n'" + title +
         "'\n\nKérlek, ellenőrizd a képek mappáját!";
}

const char kEmptyTitleHint[] =
    "A könyv címe üres (üres cím): a cím a táblázat második sorának harmadik cellájába kerül.";

std::string missing_folder_hint(const std::string& folder) {
  return "Tipp: a képek mappája nem létezik: " + folder;
}

std::string isbn_failure(int table, const std::string& title) {
  return "Hiba a(z) " + std::to_string(table) +
         ". táblázatnál!\n\nHiányzik az ISBN szám a következő könyvnél:\n'" + title + "'";
}

class BookExtraction : public ::testing::Test {
 protected:
  BookExtraction() {
    covers_ = dir_.file("covers");
    for (const char* name : {"oszi_levelek.jpg", "Téli mesék.JPG", "A régi ház titka.png"}) {
      dir_.touch(std::string("covers/") + name);
    }
  }

  Books extract(const std::vector<TableTexts>& tables) {
    return process_docx_table(write_docx(dir_.file("books.docx"), tables), covers_);
  }

  std::string failure_of(const std::vector<TableTexts>& tables) {
    try {
      extract(tables);
    } catch (const Failure& f) {
      return f.what();
    }
    return "(no failure)";
  }

  TempDir dir_;
  std::string covers_;
};

TEST_F(BookExtraction, ReadsBookAndDescriptionRows) {
  Books books = extract({
      {kHeading,
       {"1.", "  Kiss Anna ", "Őszi levelek", "Móra", "2. kiadás", "ignored"},
       {"Leírás első bekezdés\nmásodik", "", "ISBN: 978-963-1 és még ISBN: 5"},
       {"x", "y", "ISBN: 111"}},
      {kHeading, {"", "\xC2\xA0", "Téli mesék"}, {"Csak szöveg", "ISBN:\n42", "z"}},
  });
  ASSERT_EQ(books.size(), 2u);
  EXPECT_EQ(books[0], (Book{"Kiss Anna", "Őszi levelek", "978", "Leírás első bekezdés\nmásodik",
                            "Móra", "2. kiadás", "oszi_levelek.jpg"}));
  EXPECT_EQ(books[1], (Book{"Ismeretlen", "Téli mesék", "42", "Csak szöveg", "", "",
                            "Teli mesek.JPG"}));
}

TEST_F(BookExtraction, TablesThatGiveNoBookStillCount) {
  // Table 1 has no rows, table 2 only a heading, table 3 a book row of two cells, table 4 a book
  // whose description row is too short (no failure), table 5 a book without a cover.
  std::vector<TableTexts> tables = {
      {},
      {kHeading},
      {kHeading, {"a", "Őszi levelek"}},
      {kHeading, {"", "Kiss Anna", "Őszi levelek"}, {"rövid", "ISBN: 1"}},
      {kHeading, {"", "Nagy Béla", "Kvantumfizika"}},
  };
  EXPECT_EQ(failure_of(tables), cover_failure(5, "Kvantumfizika"));
  tables.pop_back();
  Books books = extract(tables);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0].isbn, "");
  EXPECT_EQ(books[0].description, "");
}

TEST_F(BookExtraction, DescriptionRowWithoutBookRowOverwritesThePreviousBook) {
  Books books = extract({
      {kHeading, {"", "Kiss Anna", "Őszi levelek"}, {"első", "", "ISBN: 1"}},
      {kHeading, {"", "kevés"}, {"második", "", "ISBN: 2"}},
  });
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0].description, "második");
  EXPECT_EQ(books[0].isbn, "2");

  EXPECT_EQ(failure_of({{kHeading, {"", "Kiss Anna", "Őszi levelek"}, {"a", "b", "ISBN: 1"}},
                        {kHeading, {"", "kevés"}, {"nincs", "szám", "itt"}}}),
            isbn_failure(2, "Ismeretlen cím"));
  // Before any book, a description row is passed over.
  EXPECT_TRUE(extract({{kHeading, {"", "kevés"}, {"nincs", "szám", "itt"}}}).empty());
}

TEST_F(BookExtraction, FailuresNameTableAndTitle) {
  // A run that stops tells below the failure what a check tells there.
  EXPECT_EQ(failure_of({{kHeading, {"", "Kiss Anna", "Őszi levelek"}, {"isbn: 1", "ISBN 2", "x"}}}),
            isbn_failure(1, "Őszi levelek") +
                "\nTipp: a program csak a pontosan így írt „ISBN:” jelölést olvassa (nagybetűkkel, "
                "közvetlenül utána kettősponttal), például: ISBN: 978-963-415-215-6");
  covers_ = dir_.file("empty");
  std::filesystem::create_directory(covers_);
  EXPECT_EQ(failure_of({{kHeading, {"", "Nagy Béla", ""}}}),
            cover_failure(1, "") + "\n" + kEmptyTitleHint + "\nTipp: a képek mappája üres: " +
                covers_);
}

// Every entry of the folder is a candidate, whatever its kind; the folder path may be a link.
TEST_F(BookExtraction, TheCoverFolderIsFollowedThroughLinks) {
  namespace fs = std::filesystem;
  fs::create_symlink(covers_, dir_.file("link to covers"));
  fs::create_symlink(dir_.file("gone"), dir_.file("dangling"));
  struct Case {
    const char* name;
    std::string folder;
    const char* title;
    const char* image;  // nullptr: the cover failure
  } cases[] = {
      {"folder through a link", dir_.file("link to covers"), "Téli mesék", "Teli mesek.JPG"},
      {"link to nothing", dir_.file("dangling"), "Téli mesék", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string docx =
        write_docx(dir_.file("one.docx"), {{kHeading, {"", "Kiss Anna", c.title}}});
    if (c.image == nullptr) {
      try {
        process_docx_table(docx, c.folder);
        ADD_FAILURE() << "no failure";
      } catch (const Failure& f) {
        EXPECT_EQ(std::string(f.what()),
                  cover_failure(1, c.title) +
                      "\nTipp: a képek mappájának útja szimbolikus link, amely nem vezet létező "
                      "mappához: " + c.folder);
      }
      continue;
    }
    Books books = process_docx_table(docx, c.folder);
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].image, c.image);
  }
}

// Every title below would take the entry named beside it if every entry were a candidate.
TEST_F(BookExtraction, OnlyPicturesOfTheFolderAreCovers) {
  namespace fs = std::filesystem;
  const std::string folder = dir_.file("minden");
  fs::create_directories(folder + "/Abigél");
  for (const char* name : {"._Abigél.jpeg", ".Tüskevár.png", "Sorstalanság.pdf", "import.xml",
                           "\U0001F4DA.jpg", "!!!.png", "Книга.jpg", "Abigél - borító.JPEG",
                           "egri_csillagok.WebP", "Pál utcai fiúk.gif"}) {
    dir_.touch("minden/" + std::string(name));
  }
  fs::create_symlink(folder + "/Pál utcai fiúk.gif", folder + "/Nyilas Misi.png");
  fs::create_directory(folder + "/Kőszívű.jpg");  // a folder with a picture's name
  fs::create_symlink(folder + "/nincs.jpg", folder + "/Kincskereső.jpg");  // leads nowhere
  std::string docx = write_docx(folder + "/katalogus.docx", {
      {kHeading, {"", "Szabó Magda", "Abigél"}},
      {kHeading, {"", "Fekete István", "Tüskevár"}},
      {kHeading, {"", "Kertész Imre", "Sorstalanság"}},
      {kHeading, {"", "Könyvtár", "Katalógus"}},
      {kHeading, {"", "Joomla", "Import"}},
      {kHeading, {"", "Gárdonyi Géza", "Egri csillagok"}},
      {kHeading, {"", "Ismeretlen", "Книга"}},
      {kHeading, {"", "Molnár Ferenc", "Nyilas Misi"}},
      {kHeading, {"", "Jókai Mór", "Kőszívű"}},
      {kHeading, {"", "Móra Ferenc", "Kincskereső"}},
      {kHeading, {"", "Senki", "!!!"}},
  });
  Extraction e = extract_books(docx, folder, true);
  const char* const images[] = {"Abigel - borito.JPEG", "", "", "", "", "egri_csillagok.WebP",
                                "Kniga.jpg", "Nyilas Misi.png", "", "", ".png"};
  ASSERT_EQ(e.books.size(), std::size(images));
  for (size_t i = 0; i < e.books.size(); ++i) {
    SCOPED_TRACE(e.books[i].title);
    EXPECT_EQ(e.books[i].image, images[i]);
    EXPECT_EQ(e.covers[i].match.has_value(), *images[i] != '\0');
  }
  EXPECT_EQ(e.covers[6].entry, "Книга.jpg");
  EXPECT_EQ(e.covers[10].entry, "!!!.png");
  std::vector<std::string> covers = e.file_list, others = e.other_entries;
  std::sort(covers.begin(), covers.end());
  std::sort(others.begin(), others.end());
  EXPECT_EQ(covers, (std::vector<std::string>{"!!!.png", "Abigél - borító.JPEG", "Nyilas Misi.png",
                                              "Pál utcai fiúk.gif", "egri_csillagok.WebP",
                                              "Книга.jpg", "\U0001F4DA.jpg"}));
  EXPECT_EQ(others, (std::vector<std::string>{".Tüskevár.png", "._Abigél.jpeg", "Abigél",
                                              "Kincskereső.jpg", "Kőszívű.jpg", "Sorstalanság.pdf",
                                              "import.xml", "katalogus.docx"}));
}

// An empty title is in every name; it takes none of them.
TEST_F(BookExtraction, AnEmptyTitleHasNoCover) {
  EXPECT_EQ(failure_of({{kHeading, {"", "Kiss Anna", "  "}, {"leírás", "", "ISBN: 1"}}}),
            cover_failure(1, "") + "\n" + kEmptyTitleHint);
}

// A folder that holds no picture fails its first book, whatever its title: the hint below the
// failure says why, where the failure alone would send the librarian to rename pictures.
TEST_F(BookExtraction, AFolderWithoutPicturesIsToldBelowTheCoverFailure) {
  namespace fs = std::filesystem;
  std::string docx = write_docx(dir_.file("one.docx"), {{kHeading, {"", "A", "Őszi levelek"}}});
  fs::create_directories(dir_.file("almappak/2023/Őszi levelek"));
  fs::create_directories(dir_.file("almappak/2024"));
  dir_.touch("iratok/Őszi levelek.docx");
  dir_.touch("iratok/Őszi levelek.pdf");
  fs::create_directory(dir_.file("ures"));
  const std::string no_picture =
      "Tipp: a képek mappájában nincs egyetlen kép sem, csak almappák vagy más fájlok (a "
      "borítóképeknek közvetlenül ebben a mappában kell lenniük): ";
  struct Case {
    const char* name;
    std::string folder;
    std::string hint;
  } cases[] = {
      {"no folder named", "", "Tipp: nincs megadva a képek mappája."},
      {"a mistyped folder", dir_.file("nincs ilyen"), missing_folder_hint(dir_.file("nincs ilyen"))},
      {"only sub-folders", dir_.file("almappak"), no_picture + dir_.file("almappak")},
      {"only other files", dir_.file("iratok"), no_picture + dir_.file("iratok")},
      {"an empty folder", dir_.file("ures"), "Tipp: a képek mappája üres: " + dir_.file("ures")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      process_docx_table(docx, c.folder);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(std::string(f.what()), cover_failure(1, "Őszi levelek") + "\n" + c.hint);
    }
    Extraction checked = extract_books(docx, c.folder, true);
    ASSERT_EQ(checked.problems.size(), 1u);
    EXPECT_EQ(checked.problems[0], cover_failure(1, "Őszi levelek"));
    EXPECT_EQ(checked.problem_hints[0], c.hint);
  }
  // A folder that holds a picture says nothing of the folder, whatever the title finds.
  EXPECT_EQ(failure_of({{kHeading, {"", "A", "Ismeretlen könyv"}}}),
            cover_failure(1, "Ismeretlen könyv"));
}

TEST_F(BookExtraction, FolderThatIsAFileFailsWithTheSystemsText) {
  std::string docx = write_docx(dir_.file("one.docx"), {{kHeading, {"", "A", "Őszi levelek"}}});
  std::string file = dir_.touch("plain.txt");
  try {
    process_docx_table(docx, file);
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()),
              "A képek mappája nem olvasható: " + file + "\nez nem mappa, hanem fájl.");
  }
}

TEST_F(BookExtraction, BadDocumentFailsBeforeTheFolderIsLookedAt) {
  std::string file = dir_.touch("plain.txt");  // a folder path that would fail to list
  try {
    process_docx_table(dir_.file("nincs.docx"), file);
    FAIL();
  } catch (const Failure& f) {
    EXPECT_NE(std::string(f.what()).find("nincs.docx"), std::string::npos) << f.what();
  }
}

// The reader finds some faults only on its way through the document. Such a document is as
// unreadable as one that fails at once: its failure is the one told, not a failure of the folder
// or of a table read before the fault.
TEST_F(BookExtraction, DocumentFoundBadLateFailsLikeOneThatCannotBeOpened) {
  std::string no_cover_table = table_xml({kHeading, {"", "Nagy Béla", "Kvantumfizika"}});
  std::string whole = document_xml(no_cover_table + table_xml({kHeading}));
  std::string cut = whole.substr(0, whole.find(no_cover_table) + no_cover_table.size());
  std::string spreadsheet =
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>";
  struct Case {
    const char* name;
    std::string main_part;
    std::string folder;
  } cases[] = {
      {"cut off after a book without a cover", cut, covers_},
      {"cut off, folder a plain file", cut, dir_.touch("plain.txt")},
      {"spreadsheet, folder a plain file", spreadsheet, dir_.file("plain.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string docx = DocxPackage::with_body("")
                           .add("word/document.xml", c.main_part)
                           .write(dir_.file("late.docx"));
    try {
      process_docx_table(docx, c.folder);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      EXPECT_TRUE(std::string(f.what()).starts_with("A Word dokumentum nem nyitható meg: " + docx))
          << f.what();
    }
  }
}

TEST_F(BookExtraction, CollectingProblemsKeepsGoing) {
  std::string docx = write_docx(dir_.file("many.docx"), {
      {kHeading, {"", "A", "Kvantumfizika"}, {"leírás", "", "ISBN: 1"}},
      {kHeading, {"", "B", "Őszi levelek"}, {"nincs", "itt", "szám"}},
      {kHeading, {"", "C", "Zzz"}, {"szintén", "nincs", "szám"}},
  });
  Extraction e = extract_books(docx, covers_, true);
  ASSERT_EQ(e.books.size(), 3u);
  EXPECT_EQ(e.books[0].isbn, "1");
  EXPECT_EQ(e.books[0].image, "");
  EXPECT_EQ(e.problems,
            (std::vector<std::string>{cover_failure(1, "Kvantumfizika"), isbn_failure(2, "Őszi levelek"),
                                      cover_failure(3, "Zzz"), isbn_failure(3, "Zzz")}));
  ASSERT_EQ(e.covers.size(), 3u);
  EXPECT_EQ(e.covers[1].table_number, 2u);
  EXPECT_EQ(e.covers[1].entry, "oszi_levelek.jpg");
  EXPECT_FALSE(e.covers[2].match.has_value());
}

// Covers are matched on a second thread, behind the reading: the failure told is still the first
// in document order, whichever kind it is and however far the reading has got.
TEST_F(BookExtraction, FirstFailureInDocumentOrderIsTold) {
  auto book = [](const std::string& title, const std::string& isbn = "ISBN: 1") {
    return TableTexts{kHeading, {"", "Szerző", title}, {"leírás", "", isbn}};
  };
  auto many = [&](size_t count, size_t cover_miss_at, size_t isbn_miss_at) {
    std::vector<TableTexts> tables;
    for (size_t i = 1; i <= count; ++i)
      tables.push_back(book(i == cover_miss_at ? "Kvantumfizika" : "Őszi levelek",
                            i == isbn_miss_at ? "nincs szám" : "ISBN: 1"));
    return tables;
  };
  struct Case {
    const char* name;
    std::vector<TableTexts> tables;
    std::string failure;
  } cases[] = {
      {"no cover, then no ISBN in the same table", {book("Kvantumfizika", "nincs")},
       cover_failure(1, "Kvantumfizika")},
      {"no ISBN, then no cover", {book("Őszi levelek", "nincs"), book("Kvantumfizika")},
       isbn_failure(1, "Őszi levelek")},
      {"no cover, then no ISBN", {book("Kvantumfizika"), book("Őszi levelek", "nincs")},
       cover_failure(1, "Kvantumfizika")},
      {"description row without a book row after a book without a cover",
       {book("Kvantumfizika"), {kHeading, {"", ""}, {"leírás", "", "nincs"}}},
       cover_failure(1, "Kvantumfizika")},
      {"no cover at 1500, no ISBN at 1800", many(2000, 1500, 1800),
       cover_failure(1500, "Kvantumfizika")},
      {"no ISBN at 1500, no cover at 1800", many(2000, 1800, 1500),
       isbn_failure(1500, "Őszi levelek")},
      {"no cover in the last table", many(2000, 2000, 0), cover_failure(2000, "Kvantumfizika")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failure_of(c.tables), c.failure);
  }
}

TEST_F(BookExtraction, MergedDescriptionRowAndGridBeforeKeepPositions) {
  // The description row is one cell across the whole grid; the book row starts one column in.
  std::string body = raw_table_xml(
      row_xml(text_cell_xml("Szerző") + text_cell_xml("Cím") + text_cell_xml("Kiadó") +
              text_cell_xml("Kiadás")) +
      row_xml(text_cell_xml("Kiss Anna") + text_cell_xml("Őszi levelek") + text_cell_xml("Móra"),
              "<w:gridBefore w:val=\"1\"/>") +
      row_xml(cell_xml(paragraph_xml(run_xml("Szép könyv.")) +
                           paragraph_xml("<w:hyperlink r:id=\"x\">" + run_xml("ISBN: 963") +
                                         "</w:hyperlink>"),
                       "<w:gridSpan w:val=\"4\"/>")));
  Books books =
      process_docx_table(write_docx_with_body(dir_.file("merged.docx"), body), covers_);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0].author, "Kiss Anna");
  EXPECT_EQ(books[0].title, "Őszi levelek");
  EXPECT_EQ(books[0].manu, "Móra");
  EXPECT_EQ(books[0].description, "Szép könyv.");
  EXPECT_EQ(books[0].isbn, "963");
}

}  // namespace

// Книга.jpg and Kniga.jpg both go out as Kniga.jpg: with different pictures one book would show
// the other's cover on the site, so the run stops; the same picture under two names is harmless.
TEST_F(BookExtraction, TwoPicturesCleanedToOneNameStopTheRunWhenTheyDiffer) {
  std::vector<TableTexts> tables = {
      {kHeading, {"", "A", "Книга"}, {"a", "ISBN: 1", ""}},
      {kHeading, {"", "B", "Őszi levelek"}, {"b", "ISBN: 2", ""}},
      {kHeading, {"", "C", "Kniga regény"}, {"c", "ISBN: 3", ""}},
  };
  dir_.touch("covers/Книга.jpg", "egyik borító");
  dir_.touch("covers/Kniga.jpg", "egyik borító");
  Books books = extract(tables);
  EXPECT_EQ(books[0].image, "Kniga.jpg");
  EXPECT_EQ(books[2].image, "Kniga.jpg");

  dir_.touch("covers/Kniga.jpg", "másik borító");
  const std::string clash =
      "Hiba a(z) 3. táblázatnál!\n\nKét különböző kép kapná ugyanazt a nevet a weboldalon: "
      "'Kniga.jpg'\n'Книга.jpg' a következő könyvhöz (1. táblázat): 'Книга'\n'Kniga.jpg' a "
      "következő könyvhöz (3. táblázat): 'Kniga regény'\n\nKérlek, nevezd át az egyik képet a "
      "borítóképek mappájában!";
  EXPECT_EQ(failure_of(tables), clash);
  // A check lists it once among the other problems, in document order.
  tables.push_back({kHeading, {"", "D", "Kniga"}, {"d", "ISBN: 4", ""}});
  tables.push_back({kHeading, {"", "E", "Zzz"}, {"e", "ISBN: 5", ""}});
  Extraction e =
      extract_books(write_docx(dir_.file("books.docx"), tables), covers_, true);
  EXPECT_EQ(e.problems, (std::vector<std::string>{clash, cover_failure(5, "Zzz")}));
}

// Books merged into one table: only the first is read, which a review should point out.
TEST_F(BookExtraction, TablesWithTextBelowTheDescriptionRowAreMarked) {
  std::string docx = write_docx(dir_.file("merged.docx"), {
      {kHeading, {"", "A", "Őszi levelek"}, {"a", "ISBN: 1", ""}, {"", "B", "Téli mesék"},
       {"b", "ISBN: 2", ""}},
      {kHeading, {"", "C", "Téli mesék"}, {"c", "ISBN: 3", ""}, {" ", "", "\xC2\xA0"}},
  });
  Extraction e = extract_books(docx, covers_, false);
  ASSERT_EQ(e.books.size(), 2u);
  EXPECT_EQ(e.covers[0].unread_table_rows, 5u);
  EXPECT_EQ(e.covers[1].unread_table_rows, 0u);  // an empty row below is no book
}

// A check says what to fix where the failure's own text cannot: an empty title.
TEST_F(BookExtraction, ProblemsOfAnEmptyTitleCarryAHint) {
  std::string docx = write_docx(dir_.file("empty.docx"), {
      {kHeading, {"", "A", ""}, {"nincs", "szám", ""}},
      {kHeading, {"", "B", "Őszi levelek"}, {"nincs", "szám", ""}},
      {kHeading, {"", "C", "Téli mesék"}, {"Mesék.", "ISBN 978-963-415-215-6", ""}},
  });
  Extraction e = extract_books(docx, covers_, true);
  ASSERT_EQ(e.problems.size(), 4u);
  ASSERT_EQ(e.problem_hints.size(), 4u);
  EXPECT_EQ(e.problems[0], cover_failure(1, ""));
  EXPECT_TRUE(e.problem_hints[0].starts_with("A könyv címe üres (üres cím)")) << e.problem_hints[0];
  EXPECT_EQ(e.problem_hints[1], e.problem_hints[0]);
  EXPECT_EQ(e.problem_hints[2], "");
  // The failure's text stays as it is; the hint says that only "ISBN:" is read.
  EXPECT_EQ(e.problems[3], isbn_failure(3, "Téli mesék"));
  EXPECT_TRUE(e.problem_hints[3].starts_with("Tipp: a program csak a pontosan így írt „ISBN:”"))
      << e.problem_hints[3];
}

// Scans named by ISBN are covers when no name holds the title or lies in it, before any ratio:
// by the ISBN as written in the row or by its other form.
TEST_F(BookExtraction, PicturesNamedByTheIsbnAreCovers) {
  for (const char* name : {"978-963-415-215-6.jpg", "ISBN 0 8044 2957 X.png", "12.jpg",
                           "9789630797306.JPG", "Ősz.jpg"}) {
    dir_.touch(std::string("covers/") + name);
  }
  std::vector<TableTexts> tables = {
      {kHeading, {"", "A", "Abigél"}, {"a", "ISBN: 9789634152156", ""}},
      {kHeading, {"", "B", "Egy barátság"}, {"b", "ISBN: 978-0-8044-2957-3", ""}},
      {kHeading, {"", "C", "Az ajtó"}, {"c", "ISBN: 963 079 730 5", ""}},  // ISBN-10 of 9789630797306
      {kHeading, {"", "D", "Téli mesék"}, {"d", "ISBN: 9789630797306", ""}},  // contained wins
      {kHeading, {"", "E", ""}, {"e", "ISBN: 9789634152156", ""}},
  };
  Extraction e = extract_books(write_docx(dir_.file("isbn.docx"), tables), covers_, false);
  ASSERT_EQ(e.books.size(), 5u);
  EXPECT_EQ(e.covers[0].entry, "978-963-415-215-6.jpg");
  EXPECT_EQ(e.covers[0].match->kind, MatchKind::kIsbn);
  EXPECT_EQ(e.covers[1].entry, "ISBN 0 8044 2957 X.png");
  EXPECT_EQ(e.books[1].image, "ISBN 0 8044 2957 X.png");
  EXPECT_EQ(e.covers[2].entry, "9789630797306.JPG");
  EXPECT_EQ(e.covers[3].entry, "Téli mesék.JPG");
  EXPECT_EQ(e.covers[4].entry, "978-963-415-215-6.jpg");

  // An ISBN of two digits names no picture, and the failures keep their order and texts: a table
  // with neither a cover nor an ISBN gives the cover failure first.
  std::string docx = write_docx(dir_.file("short.docx"), {
      {kHeading, {"", "F", "Kvantumfizika"}, {"f", "ISBN: 12", ""}},
      {kHeading, {"", "G", "Zzz"}, {"g", "nincs", ""}},
  });
  Extraction missing = extract_books(docx, covers_, true);
  EXPECT_EQ(missing.problems, (std::vector<std::string>{cover_failure(1, "Kvantumfizika"),
                                                        cover_failure(2, "Zzz"),
                                                        isbn_failure(2, "Zzz")}));
}

// The book's own scan, named by its ISBN, wins over a picture whose name only lies in the title
// or holds it; a picture named exactly as the title still comes first.
TEST_F(BookExtraction, ThePictureNamedByTheIsbnComesBeforeAPartialName) {
  const std::string folder = dir_.file("sajat");
  for (const char* name : {"A kis herceg.jpg", "9789635554447.jpg", "Vukovár.jpg",
                           "Egri csillagok.jpg", "978-963-07-9730-6.png"}) {
    dir_.touch("sajat/" + std::string(name));
  }
  struct Case {
    const char* title;
    const char* isbn_row;
    const char* entry;
    MatchKind kind;
  } cases[] = {
      {"A kis hercegnő", "ISBN: 9789635554447", "9789635554447.jpg", MatchKind::kIsbn},
      {"A kis hercegnő", "ISBN: 963 555 444 3", "9789635554447.jpg", MatchKind::kIsbn},  // ISBN-10
      {"A kis hercegnő", "ISBN: 9789634152156", "A kis herceg.jpg", MatchKind::kStemInTitle},
      {"A kis herceg", "ISBN: 9789635554447", "A kis herceg.jpg", MatchKind::kStemInTitle},
      {"Vukovári napló", "ISBN: 9789630797306", "978-963-07-9730-6.png", MatchKind::kIsbn},
      {"Egri csillagok", "ISBN: 9789630797306", "Egri csillagok.jpg", MatchKind::kStemInTitle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + ", " + c.isbn_row);
    std::string docx = write_docx(dir_.file("sajat.docx"),
                                  {{kHeading, {"", "A", c.title}, {"leírás", c.isbn_row, ""}}});
    Extraction e = extract_books(docx, folder, false);
    ASSERT_EQ(e.covers.size(), 1u);
    EXPECT_EQ(e.covers[0].entry, c.entry);
    EXPECT_EQ(e.covers[0].match->kind, c.kind);
  }
}

// A picture whose cleaned name would keep no letter or digit would go out as a hidden file. Its
// plain form is taken where it has one; where not even that keeps a letter, the run stops there.
TEST_F(BookExtraction, APictureWhoseNameKeepsNothingStopsTheRun) {
  const std::string folder = dir_.file("jelek");
  for (const char* name : {"!!!.jpg", "???.png", "𝔉𝔯𝔞𝔨𝔱𝔲𝔯.jpg", "ﬁ.jpg"}) {
    dir_.touch("jelek/" + std::string(name));
  }
  auto table = [](const char* title) {
    return TableTexts{kHeading, {"", "A", title}, {"leírás", "ISBN: 9789634152156", ""}};
  };
  std::string docx = write_docx(dir_.file("jelek.docx"),
                                {table("𝔉𝔯𝔞𝔨𝔱𝔲𝔯"), table("ﬁ"), table("!!!"), table("???")});
  auto failure = [](int table, const char* title, const char* entry, const char* cleaned) {
    return "Hiba a(z) " + std::to_string(table) +
           ". táblázatnál!\n\nA kép nevéből a weboldalra semmi sem maradna: '" + entry + "' ('" +
           cleaned + "') a következő könyvhöz:\n'" + title +
           "'\n\nKérlek, nevezd át a képet úgy, hogy betű vagy számjegy is legyen a nevében!";
  };
  try {
    process_docx_table(docx, folder);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), failure(3, "!!!", "!!!.jpg", ".jpg"));
  }
  Extraction e = extract_books(docx, folder, true);
  ASSERT_EQ(e.books.size(), 4u);
  EXPECT_EQ(e.books[0].image, "Fraktur.jpg");
  EXPECT_EQ(e.books[1].image, "fi.jpg");
  EXPECT_EQ(e.problems, (std::vector<std::string>{failure(3, "!!!", "!!!.jpg", ".jpg"),
                                                  failure(4, "???", "???.png", ".png")}));
}

// A description that mentions another book's ISBN before or after the book's own: the first
// marker is read, as always, and the others are kept for the review to name.
TEST_F(BookExtraction, LaterMarkersOfTheDescriptionAreKept) {
  std::string docx = write_docx(dir_.file("ketto.docx"), {
      {kHeading, {"", "A", "Téli mesék"},
       {"Lásd még: Abigél ISBN: 9789634152156", "Az előző kiadás (ISBN: 963 11 1111 1) elfogyott.",
        "ISBN: 978-963-07-9730-6"}},
      {kHeading, {"", "B", "Őszi levelek"}, {"leírás", "ISBN: 9789630797306", ""}},
  });
  Extraction e = extract_books(docx, covers_, false);
  ASSERT_EQ(e.books.size(), 2u);
  EXPECT_EQ(e.books[0].isbn, "9789634152156");
  EXPECT_EQ(e.books[0].description, "Lásd még: Abigél");
  EXPECT_EQ(e.covers[0].later_isbns, (std::vector<std::string>{"9631111111", "9789630797306"}));
  EXPECT_TRUE(e.covers[1].later_isbns.empty());
}
