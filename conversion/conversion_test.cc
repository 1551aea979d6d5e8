/*
 * Runs whole conversions on a small Word document built in a temporary folder and reads back the
 * file on disk. One test compares a successful run with a spelled-out text; the other two put old
 * content at the output path, make the run fail at different stages and check that this content
 * survives. The fixture leaves one cover out, so a test chooses between success and a failed
 * extraction by adding it or not.
 */
#include "conversion/conversion.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "conversion/import_xml.h"
#include "testing/docx_builder.h"
#include "testing/temp_dir.h"

namespace {

class ConvertCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Covers only the first book; without a picture for "Tüskevár" the extraction throws.
    dir_.touch("képek/Az ajtó.jpg");
    // Two tables, each with its own header, so a run must go on past the first table to find both
    // books. The row after a numbered one supplies the comment and the ISBN: "Emerenc." and 12 for
    // the first book.
    write_docx(dir_.file("k.docx"),
               {{{"", "Szerző", "Cím"}, {"1.", "Szabó Magda", "Az ajtó"}, {"", "Emerenc.", "ISBN: 12"}},
                {{"", "Szerző", "Cím"}, {"2.", "Fekete István", "Tüskevár"}, {"", "Nyár.", "ISBN: 34"}}});
  }
  TempDir dir_;
};

TEST_F(ConvertCatalogueTest, WritesTheBooksOfTheWholeDocument) {
  dir_.touch("képek/Tüskevár.jpg");
  EXPECT_EQ(convert_catalogue(dir_.file("k.docx"), dir_.file("képek"), dir_.file("out.xml")), 2u);
  // Spelled out, so that a fault the extraction and the writer share cannot hide behind itself.
  EXPECT_EQ(read_file(dir_.file("out.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<data>\n"
            "  <version>6.4.1 Free</version>\n"
            "  <books>\n"
            "    <book>\n"
            "      <isbn>12</isbn>\n"
            "      <title><![CDATA[Az ajtó]]></title>\n"
            "      <authors><![CDATA[Szabó Magda]]></authors>\n"
            "      <manufacturer><![CDATA[]]></manufacturer>\n"
            "      <edition><![CDATA[]]></edition>\n"
            "      <imageURL><![CDATA[/components/com_booklibrary/covers/Az ajto.jpg]]></imageURL>\n"
            "      <language>English</language>\n"
            "      <comment><![CDATA[Emerenc.]]></comment>\n"
            "      <published>1</published>\n"
            "      <approved>1</approved>\n"
            "    </book>\n"
            "    <book>\n"
            "      <isbn>34</isbn>\n"
            "      <title><![CDATA[Tüskevár]]></title>\n"
            "      <authors><![CDATA[Fekete István]]></authors>\n"
            "      <manufacturer><![CDATA[]]></manufacturer>\n"
            "      <edition><![CDATA[]]></edition>\n"
            "      <imageURL><![CDATA[/components/com_booklibrary/covers/Tuskevar.jpg]]></imageURL>\n"
            "      <language>English</language>\n"
            "      <comment><![CDATA[Nyár.]]></comment>\n"
            "      <published>1</published>\n"
            "      <approved>1</approved>\n"
            "    </book>\n"
            "  </books>\n"
            "</data>");
  // Ties the file to the in-memory route as well: saving may add nothing to what import_xml_text
  // gives for the same inputs.
  EXPECT_EQ(read_file(dir_.file("out.xml")),
            import_xml_text(process_docx_table(dir_.file("k.docx"), dir_.file("képek"))));

  // No callback is passed, so this also covers the default argument.
  Extraction detail = convert_catalogue_in_detail(dir_.file("k.docx"), dir_.file("képek"),
                                                  dir_.file("out2.xml"));
  EXPECT_EQ(detail.books.size(), 2u);
  EXPECT_EQ(read_file(dir_.file("out2.xml")), read_file(dir_.file("out.xml")));
}

TEST_F(ConvertCatalogueTest, AFailedExtractionLeavesTheOutputUntouched) {
  std::string out = dir_.touch("out.xml", "régi tartalom");
  EXPECT_THROW(convert_catalogue(dir_.file("k.docx"), dir_.file("képek"), out), Failure);
  EXPECT_EQ(read_file(out), "régi tartalom");
}

TEST_F(ConvertCatalogueTest, AFailureBeforeWritingLeavesTheOutputUntouched) {
  dir_.touch("képek/Tüskevár.jpg");
  std::string out = dir_.touch("out.xml", "régi tartalom");
  // With both covers present the extraction succeeds, so the Failure expected below comes from the
  // callback.
  auto refuse = [](const Extraction&) { throw Failure("nem"); };
  EXPECT_THROW(
      convert_catalogue_in_detail(dir_.file("k.docx"), dir_.file("képek"), out, refuse), Failure);
  EXPECT_EQ(read_file(out), "régi tartalom");
}

}  // namespace
