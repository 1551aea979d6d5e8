// A catalogue saved as a Word 97-2003 document or as RTF gives the import file of the .docx it
// was saved from, byte for byte: LibreOffice converts it back, and the .docx is read as any is.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "conversion/conversion.h"
#include "testing/office_copies.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

std::string convert(const std::string& document, const std::string& covers,
                    const std::string& output) {
  try {
    convert_catalogue(document, covers, output);
    return read_file(output);
  } catch (const Failure& failure) {
    return std::string("hiba: ") + failure.what();
  }
}

TEST(OldFormatCatalogueTest, TheExampleSavedAsDocAndRtfGivesTheImportFileOfTheDocx) {
  const CatalogueCopies& example = old_format_documents().example;
  TempDir dir;
  const std::string covers = source_dir() + "/examples/borítók";
  const std::string expected = convert(example.docx, covers, dir.file("docx.xml"));
  ASSERT_EQ(expected.rfind("<?xml", 0), 0u) << expected;
  for (const std::string& saved : {example.doc, example.rtf}) {
    SCOPED_TRACE(saved);
    EXPECT_EQ(convert(saved, covers, dir.file("o.xml")), expected);
  }
}

TEST(OldFormatCatalogueTest, TheImportFileMayNotReplaceTheDocItIsMadeOf) {
  TempDir dir;
  const std::string doc = dir.file("katalógus.doc");
  std::filesystem::copy_file(old_format_documents().built.doc, doc);
  const std::string bytes = read_file(doc);
  EXPECT_EQ(convert(doc, old_format_documents().built_covers, doc),
            "hiba: Az XML fájl nem hozható létre: " + doc +
                "\nez maga a Word 97-2003 dokumentum, amelyből a program olvas; válassz más "
                "nevet.");
  EXPECT_EQ(read_file(doc), bytes);
}

}  // namespace
