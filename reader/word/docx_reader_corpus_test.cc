#include "reader/word/docx_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.h"
#include "testing/test_paths.h"

// The public corpus holds .docx files that other programs wrote, damaged ones included.

namespace {

std::string corpus_file(const std::string& name) {
  return (std::filesystem::path(corpus_dir()) / name).string();
}

class DocxCorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::is_directory(corpus_dir()))
      GTEST_SKIP() << "no corpus at " << corpus_dir();
  }
};

TEST_F(DocxCorpusTest, EveryFileGivesTablesOrAFailure) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus_dir())) {
    std::string extension = entry.path().extension().string();
    if (extension != ".docx" && extension != ".docm" && extension != ".dotx") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    try {
      read_docx_tables(entry.path().string());
    } catch (const Failure& failure) {
      EXPECT_NE(std::string(failure.what()).find(entry.path().string()), std::string::npos);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a Failure: " << e.what();
    }
  }
  EXPECT_GT(files, 0);
}

TEST_F(DocxCorpusTest, GivesTheTablesOfFilesCheckedByHand) {
  struct Case {
    const char* file;
    std::vector<Table> expected;
  };
  const Case cases[] = {
      {"d2p_merged_cells.docx",  // gridSpan and vMerge, also both on one cell
       {{{"0-0", "0-12", "", "0-3"},
         {"12-0", "1-1", "1-2", "1-3"},
         {"", "2-1", "2-2", "2-3"},
         {"3-0", "34-123", "", ""},
         {"4-0", "", "", ""}}}},
      {"d2p_strict.docx", {{{"Cellaa", "Cellab"}, {"Cellba", "Cellbb"}}}},
      {"pandoc_sdt_elements.docx",  // the middle cell sits in a content control
       {{{"col1Header", "col2Header", "col3Header"},
         {"col1 content", "Body copy", "col3 content"}}}},
      {"poi_Bug55142.docx",  // run-level content control in a cell
       {{{"", "Cell2: sdt_incell2 abcdefg", "", ""}, {"", "", "", ""}}}},
      {"mammoth_tables.docx", {{{"Top left", "Top right"}, {"Bottom left", "Bottom right"}}}},
      {"pandoc_table_captions_with_field.docx",
       {{{"", "Count", "%"}, {"First option", "242", "45"}, {"Second option", "99", "18"}},
        {{"One", "Two", "Three"}}}},
      // Main parts under other names, behind a byte-order mark, in Strict, or beside a decoy
      // entry named by a Unicode path field: they open and have no tables.
      {"d2p_renamed_document_xml.docx", {}},
      {"pandoc_alternate_document_path.docx", {}},
      {"mammoth_utf8-bom.docx", {}},
      {"mammoth_strict-format.docx", {}},
      {"poi_unicode-path.docx", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(read_docx_tables(corpus_file(c.file)), c.expected);
  }
}

TEST_F(DocxCorpusTest, ListsNeitherNestedTablesNorTablesInTextBoxes) {
  // 14 tables in the part: one in each branch of a text box's alternate content.
  EXPECT_EQ(read_docx_tables(corpus_file("d2p_libreoffice_conversion.docx")).size(), 12u);
  // 5 tables in the part, 4 of them nested in the first one's cells.
  EXPECT_EQ(read_docx_tables(corpus_file("poi_60329.docx")).size(), 1u);
}

TEST_F(DocxCorpusTest, LaysOutRowsWithGridBeforeAndHeaderMerges) {
  std::vector<Table> gridbefore = read_docx_tables(corpus_file("pandoc_table_gridbefore.docx"));
  ASSERT_EQ(gridbefore.size(), 1u);
  ASSERT_GE(gridbefore[0].size(), 13u);
  EXPECT_EQ(gridbefore[0][0], (Row{"", "Bits", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(gridbefore[0][1], (Row{"", "8", "7", "6", "5", "4", "3", "2", "1", "", ""}));
  EXPECT_EQ(gridbefore[0][12], (Row{"0", "", "0", "0", "0", "1", "0", "1", "0", "", "CODED TEXT"}));

  std::vector<Table> rowspan = read_docx_tables(corpus_file("pandoc_table_header_rowspan.docx"));
  ASSERT_EQ(rowspan.size(), 1u);
  ASSERT_GE(rowspan[0].size(), 3u);
  EXPECT_EQ(rowspan[0][0], (Row{"A", "B", "C", "D", "E", "", "", "F"}));
  EXPECT_EQ(rowspan[0][1], (Row{"", "", "", "", "G", "H", "I", ""}));
  EXPECT_EQ(rowspan[0][2], (Row{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST_F(DocxCorpusTest, RefusesFilesThatAreNoReadableDocument) {
  struct Case {
    const char* file;
    const char* cause;
    const char* document = "Word dokumentum";  // as the content shows it
  };
  const Case cases[] = {
      {"poi_ExternalEntityInText.docx", "DOCTYPE"},
      {"poi_bug53475-password-is-pass.docx", "jelszóval védett"},
      {"poi_protected_agile.docx", "jelszóval védett"},
      {"poi_cpansearch-hello_world.docm", "Word 97-2003", "Word 97-2003 dokumentum"},
      {"poi_stress025.docx", "nem Word dokumentum"},  // a theme package
      {"poi_truncated62886.docx", "sérült"},
      {"poi_crash-517626e815e0afa9decd0ebb6d1dee63fb9907dd.docx", "sérült"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = corpus_file(c.file);
    try {
      read_docx_tables(path);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      std::string message = failure.what();
      EXPECT_EQ(message.rfind(std::string("A ") + c.document + " nem nyitható meg: " + path + "\n",
                              0),
                0u)
          << message;
      EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
  }
}

}  // namespace
