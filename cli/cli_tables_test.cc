// --tables end to end: what the reader sees, as JSON.

#include "testing/cli_test_support.h"
#include "testing/odt_builder.h"
#include "testing/office_copies.h"

namespace {

// Checks that --tables prints the cells as the reader gives them, and that a catalogue reads the
// same from each format tried. The docx run serves as the reference: its output, errors or page
// are compared with those of the other formats, so a difference points to a reader and not to the
// rules for books. --tables needs no picture folder, whereas --check does.
TEST_F(CliTest, TablesPrintsEveryCellAsReadWithoutAFolder) {
  write_document({{{" Szerző ", "Cím \"idézve\"", ""}, {"a\\b", "📚", "Árvíztűrő"}}, {{"egy"}}});
  ProgramResult r = run({"--tables", "konyvek.docx"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Outer spaces and empty cells stay, and quotes and backslashes are escaped. Accented letters
  // are printed as they are, but the book emoji, U+1F4DA, lies beyond four hex digits and becomes
  // the pair d83d dcda.
  EXPECT_EQ(r.out,
            "{\"tables\": [\n"
            "  {\"rows\": [\n"
            "    [\" Szerző \", \"Cím \\\"idézve\\\"\", \"\"],\n"
            "    [\"a\\\\b\", \"\\ud83d\\udcda\", \"Árvíztűrő\"]\n"
            "  ]},\n"
            "  {\"rows\": [\n"
            "    [\"egy\"]\n"
            "  ]}\n"
            "]}\n");

  r = run({"--tables", "nincs.docx"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("nincs.docx"), std::string::npos) << r.err;
}

TEST_F(CliTest, TablesAndCheckTakeAnOpenDocumentAsTheyTakeADocx) {
  // The second table has doubled and outer spaces, which the OpenDocument formats store in their
  // own way and must give back unchanged.
  const std::vector<TableTexts> tables = {book_table("Szabó Magda", "Az ajtó", "Leírás ISBN: 12"),
                                          {{"egy", " két  szó "}}};
  write_document(tables);
  write_odt(file("konyvek.odt"), tables);
  write_fodt(file("konyvek.fodt"), tables);
  ProgramResult docx = run({"--tables", "konyvek.docx"});
  ASSERT_EQ(docx.exit_code, 0) << docx.err;
  for (const char* document : {"konyvek.odt", "konyvek.fodt"}) {
    SCOPED_TRACE(document);
    ProgramResult r = run({"--tables", document});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, docx.out);
    r = run({"--check", document, "képek"});
    // No pictures were laid out, so the check fails for each format; what matters is that the
    // texts agree.
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, run({"--check", "konyvek.docx", "képek"}).err);
  }

  ProgramResult r = run({"--tables", "nincs.odt"});
  EXPECT_EQ(r.exit_code, 1);
  // rfind from position 0 can match only at the start, so this pins the first line and leaves the
  // reason below it open.
  EXPECT_EQ(r.err.rfind("Az OpenDocument dokumentum nem nyitható meg: nincs.odt\n", 0), 0u) << r.err;
}

// LibreOffice converts them; the front end does not know. Tables, check and page read alike.
TEST_F(CliTest, TablesCheckAndTheHtmlPageTakeOldFormatsAsTheyTakeADocx) {
  // The catalogue and its copies are built elsewhere and copied here under one base name, so that
  // the outputs can differ only by extension.
  const CatalogueCopies& built = old_format_documents().built;
  std::filesystem::copy_file(built.docx, file("konyvek.docx"));
  std::filesystem::copy_file(built.doc, file("konyvek.doc"));
  std::filesystem::copy_file(built.rtf, file("konyvek.rtf"));
  std::filesystem::copy(old_format_documents().built_covers, file("képek"));

  ProgramResult docx = run({"--tables", "konyvek.docx"});
  ASSERT_EQ(docx.exit_code, 0) << docx.err;
  ProgramResult r = run({"--tables", "konyvek.rtf"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, docx.out);

  docx = run({"--check", "--report-html", "docx.html", "konyvek.docx", "képek"});
  ASSERT_EQ(docx.exit_code, 0) << docx.err;
  r = run({"--check", "--report-html", "doc.html", "konyvek.doc", "képek"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The line about the page comes before the result of the check, since run_check writes the page
  // first.
  EXPECT_EQ(r.out, "Borítójelentés: doc.html\n3 könyv ellenőrizve, hiba nem található.\n");
  std::string page = read_text_file(file("docx.html"));
  // The page names its document, so the docx page is turned into the expected doc page. 12 is the
  // length of "konyvek.docx"; the shorter name does not contain the one searched for, so the loop
  // ends.
  for (size_t at; (at = page.find("konyvek.docx")) != std::string::npos;) {
    page.replace(at, 12, "konyvek.doc");
  }
  EXPECT_EQ(read_text_file(file("doc.html")), page);
}

}  // namespace
