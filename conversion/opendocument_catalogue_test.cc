// A catalogue gives the same import file, byte for byte, whichever of the formats it was saved in.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "conversion/conversion.h"
#include "testing/docx_builder.h"
#include "testing/odt_builder.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

// Folds both outcomes into one string, the written file's bytes or the failure's message behind
// "hiba: ", so that one EXPECT_EQ can compare either. An exception other than Failure passes
// through.
std::string convert(const std::string& document, const std::string& covers,
                    const std::string& output) {
  try {
    convert_catalogue(document, covers, output);
    return read_file(output);
  } catch (const Failure& failure) {
    return std::string("hiba: ") + failure.what();
  }
}

TEST(OpenDocumentCatalogueTest, TheExampleSavedByWriterGivesTheImportFileOfTheDocx) {
  TempDir dir;
  const std::string covers = source_dir() + "/examples/borítók";
  std::string expected =
      convert(source_dir() + "/examples/katalogus.docx", covers, dir.file("docx.xml"));
  // Two equal failures would also compare equal, so the expected text must first prove to be XML;
  // rfind from position 0 can match only at the very start.
  ASSERT_EQ(expected.rfind("<?xml", 0), 0u) << expected;
  for (const char* saved : {"katalogus.odt", "katalogus.fodt"}) {
    SCOPED_TRACE(saved);
    EXPECT_EQ(convert(source_dir() + "/testing/writer_saved/" + saved, covers, dir.file("o.xml")),
              expected);
  }
}

TEST(OpenDocumentCatalogueTest, BookTablesBuiltBothWaysGiveTheSameImportFile) {
  // The rows mix doubled spaces, a tab, line breaks, an empty author, full-width digits and a
  // table with a single row, which both builders must carry through alike.
  const std::vector<TableTexts> books = {
      {{"#", "Szerző", "Cím", "Kiadó", "Kiadás"},
       {"1.", "  Szabó Magda ", "Az ajtó", "Európa", "3. kiadás"},
       {"", "Emerenc  és\tírónő.\nMásodik bekezdés.", "ISBN: 9789630797306"}},
      {{"#", "Szerző", "Cím"},
       {"2.", "", "Tüskevár"},
       {"Nyár a Balatonon.", "ISBN:\n９７８９６３"}},
      {{"csak fejléc"}},
      {{"#", "Szerző", "Cím", "Kiadó"}, {"4.", "Gárdonyi Géza", "Egri csillagok", "Móra"}},
  };
  TempDir dir;
  // The picture names differ from the titles on purpose: one adds the author, one drops accents
  // and capitals, one has an underscore for the space.
  dir.touch("képek/Az ajtó - Szabó Magda.jpg");
  dir.touch("képek/tuskevar.png");
  dir.touch("képek/Egri_csillagok.jpg");
  const std::string covers = dir.file("képek");
  std::string expected = convert(write_docx(dir.file("k.docx"), books), covers, dir.file("d.xml"));
  ASSERT_EQ(expected.rfind("<?xml", 0), 0u) << expected;
  EXPECT_EQ(convert(write_odt(dir.file("k.odt"), books), covers, dir.file("o.xml")), expected);
  EXPECT_EQ(convert(write_fodt(dir.file("k.fodt"), books), covers, dir.file("f.xml")), expected);

  // The failures of the book rows read word for word alike, naming the same table and book.
  const std::string no_covers = dir.file("nincs");
  std::string failure = convert(dir.file("k.docx"), no_covers, dir.file("x.xml"));
  // Pins the failure to the first table, so that what is compared below comes from the book rows.
  ASSERT_EQ(failure.rfind("hiba: Hiba a(z) 1. táblázatnál!", 0), 0u) << failure;
  // The whole message must match, so it cannot contain the document's path, which differs between
  // the two calls.
  EXPECT_EQ(convert(dir.file("k.odt"), no_covers, dir.file("x.xml")), failure);
}

}  // namespace
