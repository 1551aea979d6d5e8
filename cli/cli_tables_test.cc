// --tables end to end: what the reader sees, as JSON.

#include "testing/cli_test_support.h"
#include "testing/odt_builder.h"

namespace {

TEST_F(CliTest, TablesPrintsEveryCellAsReadWithoutAFolder) {
  write_document({{{" Szerző ", "Cím \"idézve\"", ""}, {"a\\b", "📚", "Árvíztűrő"}}, {{"egy"}}});
  ProgramResult r = run({"--tables", "konyvek.docx"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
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
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, run({"--check", "konyvek.docx", "képek"}).err);
  }

  ProgramResult r = run({"--tables", "nincs.odt"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err.rfind("Az OpenDocument dokumentum nem nyitható meg: nincs.odt\n", 0), 0u) << r.err;
}

}  // namespace
