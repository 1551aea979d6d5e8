// The command-line converter end to end: the normal run, its failures and its usage errors.

#include <filesystem>

#include "conversion/import_xml.h"
#include "testing/docx_builder.h"
#include "testing/cli_test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs whole conversions and checks what they print, what they write and how they fail. The
// fixture lays out a two-book konyvek.docx with its covers; a test that needs another catalogue
// writes its own document before the run. The import file is compared with import_xml_text of
// books built by hand, so the reading and matching are tested here and not the XML layout.
// Failures must exit with 1, usage errors with 2, and the failure tests also look for files that
// should not have appeared or changed.
Book expected_book(std::string author, std::string title, std::string isbn,
                   std::string description, std::string manu, std::string editi,
                   std::string image) {
  return Book{std::move(author), std::move(title), std::move(isbn), std::move(description),
              std::move(manu),   std::move(editi), std::move(image)};
}

class CliConvertTest : public CliTest {
 protected:
  void SetUp() override {
    // The second book is the awkward one: spaces around the author, a line break after "ISBN:", a
    // number that is too short, and neither publisher nor edition. Its cover has an upper-case
    // extension.
    write_document({book_table("Szabó Magda", "Az ajtó", "Emerenc története. ISBN: 9789630797306",
                               "Európa", "12. kiadás"),
                    book_table(" Fekete István ", "Tüskevár", "Nyár a nádasban.\nISBN:\n963 12")});
    cover("Az ajtó - Szabó Magda.jpg");
    cover("Tüskevár 1957.JPG");
  }
};

TEST_F(CliConvertTest, PrintsTheSummaryAndWritesTheImportFile) {
  ProgramResult r = run({"konyvek.docx", "képek"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "Sikeresen generálva: import.xml\n2 könyv feldolgozva.\n");
  // "963 12" is no whole ISBN: the run succeeds and says that one book deserves a look.
  EXPECT_EQ(r.err, "Figyelem: 1 kétes ISBN – nézd át az „Ellenőrzés” ablakban!\n");
  // The author is trimmed, the description ends before "ISBN:", and of "963 12" only 963 is kept.
  // The image is the cleaned name: accents go, but the case of .JPG stays.
  Books books = {
      expected_book("Szabó Magda", "Az ajtó", "9789630797306", "Emerenc története.", "Európa",
                    "12. kiadás", "Az ajto - Szabo Magda.jpg"),
      expected_book("Fekete István", "Tüskevár", "963", "Nyár a nádasban.", "", "",
                    "Tuskevar 1957.JPG"),
  };
  EXPECT_EQ(read_text_file(file("import.xml")), import_xml_text(books));
}

// A letter picked in place of the catalogue writes an empty import file; the run says why.
TEST_F(CliConvertTest, ADocumentWithoutBookTablesSaysSo) {
  write_docx_with_body(file("level.docx"),
                       "<w:p><w:r><w:t>Kedves Kollégák! A katalógus a mellékletben.</w:t></w:r></w:p>");
  // Both modes must give the warning. No book means no problem either, so both exit with 0.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"level.docx", "képek"},
                                               {"--check", "level.docx", "képek"}}) {
    // The first argument is enough to tell the two cases apart in a failure message.
    SCOPED_TRACE(args[0]);
    ProgramResult r = run(args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "Figyelem: a dokumentumban nincs könyvet leíró táblázat.\n");
  }
}

TEST_F(CliConvertTest, OutputNameIsRepeatedExactlyAsGiven) {
  // The "./" and the space must come back in the summary as typed, and the slash after the folder
  // name must do no harm.
  ProgramResult r = run({"-o", "./ki menet.xml", "konyvek.docx", "képek/"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "Sikeresen generálva: ./ki menet.xml\n2 könyv feldolgozva.\n");
  EXPECT_TRUE(fs::exists(file("ki menet.xml")));
}

TEST_F(CliConvertTest, FailuresGoToStandardErrorUnchangedAndWriteNothing) {
  // This folder has the cover of the first book only, so the run gets past table 1 and stops at
  // table 2.
  dir_.touch("kevés kép/Az ajtó.jpg", "kép");
  // The earlier output whose content a failed run has to leave alone.
  dir_.touch("old.xml", "régi");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"second cover missing", {"konyvek.docx", "kevés kép", "-o", "old.xml"},
       "Hiba a(z) 2. táblázatnál!\n\nNem található megfelelő kép a következő könyvhöz:\n"
       "'Tüskevár'\n\nKérlek, ellenőrizd a képek mappáját!\n"},
      {"folder missing", {"konyvek.docx", "nincs ilyen mappa", "-o", "old.xml"},
       "Hiba a(z) 1. táblázatnál!\n\nNem található megfelelő kép a következő könyvhöz:\n"
       "'Az ajtó'\n\nKérlek, ellenőrizd a képek mappáját!\n"
       "Tipp: a képek mappája nem létezik: nincs ilyen mappa\n"},
      {"output folder missing", {"konyvek.docx", "képek", "-o", "nincs/import.xml"},
       "Az XML fájl nem hozható létre: nincs/import.xml\n"
       "a fájl útvonalán szereplő mappa nem létezik.\n"},
      {"empty output name", {"konyvek.docx", "képek", "-o", ""},
       "Az XML fájl nem hozható létre: nincs megadva a fájl neve.\n"},
  };
  // A conversion stops at its first problem: with the folder missing neither book has a cover, but
  // only table 1 is named. The hint about the folder follows that text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramResult r = run(c.args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    // The first two cases name old.xml as their output, so a file opened before the covers were
    // matched would show up here as lost content.
    EXPECT_EQ(read_text_file(file("old.xml")), "régi");
  }
}

TEST_F(CliConvertTest, IsbnFailureAndReaderFailureExitWithOne) {
  // "ISBN 978" has no colon, so it counts as a missing ISBN rather than a doubtful one, and the
  // hint explains the spelling that is read.
  write_document({book_table("Szabó Magda", "Az ajtó", "Leírás, szám nélkül. ISBN 978")});
  ProgramResult r = run({"konyvek.docx", "képek"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "Hiba a(z) 1. táblázatnál!\n\nHiányzik az ISBN szám a következő könyvnél:\n"
            "'Az ajtó'\nTipp: a program csak a pontosan így írt „ISBN:” jelölést olvassa "
            "(nagybetűkkel, közvetlenül utána kettősponttal), például: ISBN: 978-963-415-215-6\n");
  EXPECT_FALSE(fs::exists(file("import.xml")));

  r = run({"nincs.docx", "képek"});
  EXPECT_EQ(r.exit_code, 1);
  // Only the file name is looked for, which leaves the reader free to word the rest of its
  // message.
  EXPECT_NE(r.err.find("nincs.docx"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(CliConvertTest, UsageErrorsExitWithTwoAndHelpWithZero) {
  // In turn: no arguments, a missing picture folder, an unknown option, and --check together with
  // -o, which contradict each other because a check writes no import file.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"konyvek.docx"}, {"--nincs", "a", "b"},
                                             {"--check", "-o", "x.xml", "konyvek.docx", "képek"}}) {
    ProgramResult r = run(args);
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_TRUE(r.err.starts_with("pelkor-xml-cli: ")) << r.err;
    EXPECT_NE(r.err.find("Használat: pelkor-xml-cli [kapcsolók] DOKUMENTUM KÉPMAPPA"), std::string::npos);
    EXPECT_EQ(r.out, "");
  }
  // The refused --check with -o must not have created its output.
  EXPECT_FALSE(fs::exists(file("x.xml")));

  ProgramResult help = run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.starts_with("Használat:")) << help.out;
  EXPECT_NE(help.out.find("--covers-to"), std::string::npos);
  ProgramResult version = run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "pelkor-xml-cli 1.0\n");
}

}  // namespace

namespace {

// One folder for everything: the catalogue, its pictures, and what the runs write. A second run
// meets the import file and the page of the first among the pictures and takes neither.
TEST_F(CliTest, OneFolderForEverythingConvertsAgainAlike) {
  dir_.touch("minden/Az ajtó - Szabó Magda.jpg", "kép");
  dir_.touch("minden/Tüskevár 1957.JPG", "kép");
  // The title "Import" is the bait: in the second round import.xml lies in the folder, and if it
  // were taken for a picture this book would find a cover and the check would pass.
  write_docx(file("minden/katalogus.docx"),
             {book_table("Szabó Magda", "Az ajtó", "ISBN: 978-963-07-9730-6"),
              book_table("Fekete István", "Tüskevár", "ISBN: 963 11 1234 9"),
              book_table("Ismeretlen", "Import", "ISBN: 1")});
  std::string first_xml;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ProgramResult r = run({"--check", "minden/katalogus.docx", "minden"});
    EXPECT_EQ(r.exit_code, 1) << "the third book has no cover, whatever lies in the folder";
    EXPECT_NE(r.err.find("'Import'"), std::string::npos) << r.err;
    // The third book has to go before the conversion, which would otherwise fail for want of its
    // cover.
    write_docx(file("minden/katalogus.docx"),
               {book_table("Szabó Magda", "Az ajtó", "ISBN: 978-963-07-9730-6"),
                book_table("Fekete István", "Tüskevár", "ISBN: 963 11 1234 9")});
    // Both outputs go among the pictures, where the next round will meet them.
    r = run({"-o", "minden/import.xml", "--report-html", "minden/borítók.html",
             "minden/katalogus.docx", "minden"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string xml = read_text_file(file("minden/import.xml"));
    EXPECT_NE(xml.find("9789630797306"), std::string::npos);
    EXPECT_NE(xml.find("9631112349"), std::string::npos);
    // The first round compares the text with itself; the comparison means something in the second,
    // when the folder already holds the earlier outputs.
    if (round == 1) first_xml = xml;
    EXPECT_EQ(xml, first_xml);
    // Puts the bait back for the check that opens the next round.
    write_docx(file("minden/katalogus.docx"),
               {book_table("Szabó Magda", "Az ajtó", "ISBN: 978-963-07-9730-6"),
                book_table("Fekete István", "Tüskevár", "ISBN: 963 11 1234 9"),
                book_table("Ismeretlen", "Import", "ISBN: 1")});
  }
  // A picture-named output there would be a cover of the next run.
  write_docx(file("minden/katalogus.docx"),
             {book_table("Szabó Magda", "Az ajtó", "ISBN: 978-963-07-9730-6")});
  // The catalogue is down to one book that has its cover, so the refusal can come only from the
  // name of the output.
  ProgramResult r = run({"-o", "minden/import.png", "minden/katalogus.docx", "minden"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Az XML fájl nem hozható létre: minden/import.png\na borítóképek mappájába "
                   "nem kerülhet képnek látszó nevű fájl; válassz más nevet.\n");
  EXPECT_FALSE(fs::exists(file("minden/import.png")));
}

}  // namespace
