// A catalogue saved as a Word 97-2003 document or as RTF gives the import file of the .docx it
// was saved from, byte for byte: LibreOffice converts it back, and the .docx is read as any is.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "conversion/book_extraction.h"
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

// Hidden text is what Word and Writer do not show: the same catalogue gives the same import file,
// without it, whichever program saved it in whichever format.
TEST(OldFormatCatalogueTest, HiddenTextIsLeftOutWhicheverProgramSavedTheCatalogue) {
  const HiddenTextCopies& hidden = old_format_documents().hidden;
  const std::string covers = old_format_documents().built_covers;
  TempDir dir;
  Books books = process_docx_table(hidden.docx, covers);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0].title, "Tüskevár – ifjúsági regény");
  EXPECT_EQ(books[0].manu, "Móra");
  EXPECT_EQ(books[0].description, "Nyár a nádasban.");
  EXPECT_EQ(books[0].isbn, "963114466X");
  const std::string expected = convert(hidden.docx, covers, dir.file("docx.xml"));
  for (const std::string& saved : {hidden.office_docx, hidden.odt, hidden.doc, hidden.rtf}) {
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
