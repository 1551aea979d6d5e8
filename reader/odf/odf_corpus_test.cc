#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.h"
#include "reader/document_reader.h"
#include "testing/test_paths.h"

// The public corpus holds OpenDocument texts that other programs wrote, damaged ones included.
// The tables expected of the files checked by hand are what LibreOffice Writer shows of them.

namespace {

std::string corpus_file(const std::string& name) {
  return (std::filesystem::path(odt_corpus_dir()) / name).string();
}

class OdfCorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::is_directory(odt_corpus_dir()))
      GTEST_SKIP() << "no corpus at " << odt_corpus_dir();
  }
};

TEST_F(OdfCorpusTest, EveryFileGivesTablesOrAFailure) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(odt_corpus_dir())) {
    std::string extension = entry.path().extension().string();
    if (extension != ".odt" && extension != ".ott" && extension != ".fodt") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    try {
      read_document_tables(entry.path().string());
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what())
                    .rfind("Az OpenDocument dokumentum nem nyitható meg: " + entry.path().string() +
                               "\n",
                           0),
                0u)
          << failure.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a Failure: " << e.what();
    }
  }
  EXPECT_GT(files, 0);
}

TEST_F(OdfCorpusTest, GivesTheTablesWriterShowsOfFilesCheckedByHand) {
  struct Case {
    const char* file;
    std::vector<Table> expected;
    bool first_tables_only = false;  // the file has more tables than are checked
  };
  const Case cases[] = {
      {"pandoc_tableWithSpans.odt",  // spans across rows and columns
       {{{"H1 Rowspan 2", "H1-2", "H1-3"},
         {"", "H2-2/3", ""},
         {"B1-1", "B1-2", "Rowspan 3"},
         {"B2-1", "B2-2", ""},
         {"Columnspan 2", "", ""},
         {"B4-1", "Columnspan & Rowspan 2", ""},
         {"B5-1", "", ""}}}},
      {"odftk_tableCoveredContent.odt",  // Word wrote text into covered cells; Writer hides it
       {{{"A1", "", "", "", "", "", "", ""},
         {"", "B2", "", "", "", "", "", ""},
         {"", "", "C3", "", "", "", "", ""},
         {"", "", "", "D4", "", "", "", ""},
         {"", "", "", "", "", "D5", "", ""},
         {"", "", "", "", "", "", "", ""},
         {"", "", "", "", "", "", "", "E6"}}}},
      {"docutils_odt_tables1.odt",  // cells spanning rows, with no covered cells below them
       {{{"Header row, column 1 (header rows optional)", "Header 2", "Header 3", "Header 4"},
         {"body row 1, column 1", "column 2", "column 3", "column 4"},
         {"body row 2", "Cells may span columns.", "", ""},
         {"body row 3", "Cells may span rows. aaa", "Table cells\ncontain\nbody elements.", ""},
         {"body row 4", "", "", ""}},
        {{"Header row, column 1 (header rows optional)", "Header 2", "Header 3", "Header 4"},
         {"body row 1, column 1\nbody row 2", "column 2", "column 3", "column 4"},
         {"", "column 2\nmay span", "column 3", "column 4"},
         {"body row 3", "", "Table cells\ncontain\nbody elements.", ""},
         {"body row 4", "column 2", "", ""}},
        {{"Header row, column 1 (header rows optional)", "Header 2", "Header 3", "Header 4"},
         {"body row 1, column 1\nbody row 2", "column 2", "column 3", "column 4\nmay span"},
         {"", "column 2", "column 3\nmay span", ""},
         {"body row 3", "column 2\nmay span", "", "column 4"},
         {"body row 4", "", "column 3", "column 4"}},
        {{"Header row, column 1 (header rows optional)", "Header 2", "Header 3", "Header 4"},
         {"body row 1, column 1\nbody row 2", "column 2", "column 3", "column 4\nmay span"},
         {"", "column 2 and column 3\nmay span", "", ""},
         {"body row 3\nmay span", "", "", "column 4"},
         {"", "may span", "column 3", "column 4"}}},
       true},
      {"odftk_simple-table-with-lists.odt",  // a list in a cell: its items without labels
       {{{"1", "ADSSAOUD\nASDASD\nASD\nASD\nASD\nASD\nASD\nASD\nASD\n", "asdhi\n"}}}},
      {"lo_NestingInA1.fodt",  // a table nested in A1: neither listed nor part of A1's text
       {{{"Outer.A1", "Outer.B1"}, {"Outer.A2", "Outer.B2"}}}},
      {"lo_table_in_text_change.fodt",  // Table1 in a tracked deletion, Table2 in an insertion
       {{{"I", "II"}, {"III", "IV"}}}},
      {"lo_deleted_table.fodt", {}},  // its only table stands in a tracked deletion
      {"odftk_listsInTable.odt",
       {{{"", "", ""}},
        {{""}},
        {{"Name:", ""}, {"Telefon:", ""}},
        {{"", "", ""}, {"Unterschrift der Eltern/eines Erziehungsberechtigten", "", "Datum"}}}},
      // Tables only in frames, text boxes, headers and footers: none is listed.
      {"odftk_FrameWithTable.odt", {}},
      {"odftk_table-within-textBox-within-frame.odt", {}},
      {"odfdo_issue_28_pretty.odt", {}},
      {"xdr_Issue192.odt", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<Table> tables = read_document_tables(corpus_file(c.file));
    if (c.first_tables_only && tables.size() > c.expected.size()) tables.resize(c.expected.size());
    EXPECT_EQ(tables, c.expected);
  }
}

TEST_F(OdfCorpusTest, CountsTheBodysTablesOfLargeFiles) {
  struct Case {
    const char* file;
    size_t tables;
  };
  const Case cases[] = {
      {"odftk_Tabelle1.odt", 1},  // Word wrote 8 tables nested in its cells
      {"odftk_Text3.odt", 111},
      {"odftk_Text6.odt", 200},
      {"ezodf_OpenDocument-v1.1.odt", 35},
      {"xdr_Taksee.odt", 3},  // and one in a header
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(read_document_tables(corpus_file(c.file)).size(), c.tables);
  }
}

TEST_F(OdfCorpusTest, RefusesFilesThatAreNoReadableDocument) {
  struct Case {
    const char* file;
    const char* cause;
  };
  const Case cases[] = {
      {"odftk_PasswordProtected.odt", "jelszóval védett"},
      {"odftk_encrypted-with-pwd_hello.odt", "jelszóval védett"},
      {"tika_testODTEncrypted.odt", "jelszóval védett"},
      {"odfpy_nasty.odt", "DOCTYPE"},
      {"docutils_empty.odt", "üres"},
      {"tika_testODTnotaZipFile.odt", "nem OpenDocument szöveges dokumentum"},
      {"odftk_duplicate-files.odt", "content.xml rész kétszer szerepel"},
      {"odftk_testInvalidPkg3.odt", "hiányzik a fő része (content.xml)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = corpus_file(c.file);
    try {
      read_document_tables(path);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      std::string message = failure.what();
      EXPECT_EQ(message.rfind("Az OpenDocument dokumentum nem nyitható meg: " + path + "\n", 0), 0u);
      EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
  }
}

}  // namespace
