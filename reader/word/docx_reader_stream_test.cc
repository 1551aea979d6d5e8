/*
 * Checks that rows reach the visitor while the main part is still being parsed, that a visitor's
 * exception ends the walk and comes out as it was thrown, and that very deep nesting is survived.
 * The first two rest on a document with four rows in two tables and broken XML behind them: the
 * visitor's exception can only come first if the tables are handed on before the parser gets to
 * the damage.
 */
#include "reader/word/docx_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/failure.h"
#include "testing/docx_builder.h"
#include "testing/temp_dir.h"

namespace {

// Records what it is given and throws at a chosen call, as the extraction does with its
// failures.
class ThrowingVisitor : public TableVisitor {
 public:
  enum class When { kBeginTable, kRow, kEndTable };
  ThrowingVisitor(When when, int at, std::exception_ptr error)
      : when_(when), at_(at), error_(std::move(error)) {}

  void begin_table() override { maybe_throw(When::kBeginTable); }
  // The row is recorded before the throw, so `rows` includes the one at which the visitor threw.
  void row(const Row& cells) override {
    rows.push_back(cells);
    maybe_throw(When::kRow);
  }
  void end_table() override { maybe_throw(When::kEndTable); }

  std::vector<Row> rows;

 private:
  void maybe_throw(When when) {
    // The count goes up only for calls of the chosen kind: with kRow and 2, begin_table() is not
    // counted, row a makes 1 and row b makes 2 and throws. A null error_ must never get here, so
    // it needs an `at` beyond the last call.
    if (when == when_ && ++count_ == at_) std::rethrow_exception(error_);
  }
  When when_;
  int at_;
  std::exception_ptr error_;
  int count_ = 0;
};

std::string two_tables_then_garbage(const TempDir& dir) {
  std::string tables = table_xml({{"a"}, {"b"}, {"c"}}) + table_xml({{"d"}});
  // The text must contain "<w:sectPr>" behind the tables; if find() gave npos, insert() would
  // throw out_of_range.
  std::string document = document_xml(tables);
  // Damage after the tables: a reader that parsed the whole part first would fail there.
  document.insert(document.find("<w:sectPr>"), "<w:p></w:r>");
  return DocxPackage::with_body("").add("word/document.xml", document).write(dir.file("d.docx"));
}

TEST(DocxReaderStreamTest, VisitorExceptionsComeThroughUnchanged) {
  struct Case {
    const char* name;
    ThrowingVisitor::When when;
    int at;
  };
  const Case cases[] = {
      {"first begin_table", ThrowingVisitor::When::kBeginTable, 1},
      {"second row", ThrowingVisitor::When::kRow, 2},
      {"first end_table", ThrowingVisitor::When::kEndTable, 1},
      {"second begin_table", ThrowingVisitor::When::kBeginTable, 2},
  };
  TempDir dir;
  std::string path = two_tables_then_garbage(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // Each case runs with two exception types. Failure is also what the reader itself throws, so
      // the exact comparison below shows that no path or cause is added to it; logic_error is
      // foreign to the reader.
      DocxDocument document(path);
      ThrowingVisitor visitor(c.when, c.at,
                              std::make_exception_ptr(Failure("Hiba a(z) 1. táblázatnál!")));
      try {
        document.read_tables(visitor);
        ADD_FAILURE() << "no exception";
      } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Hiba a(z) 1. táblázatnál!");
      }
    }
    {
      DocxDocument document(path);
      ThrowingVisitor visitor(c.when, c.at, std::make_exception_ptr(std::logic_error("own")));
      EXPECT_THROW(document.read_tables(visitor), std::logic_error);
    }
  }
}

TEST(DocxReaderStreamTest, RowsReachTheVisitorAsTheyAreRead) {
  TempDir dir;
  DocxDocument document(two_tables_then_garbage(dir));
  ThrowingVisitor visitor(ThrowingVisitor::When::kRow, 2, std::make_exception_ptr(Failure("stop")));
  EXPECT_THROW(document.read_tables(visitor), Failure);
  EXPECT_EQ(visitor.rows, (std::vector<Row>{{"a"}, {"b"}}));

  // Read to its end, the same document fails at the damage after the tables.
  ThrowingVisitor patient(ThrowingVisitor::When::kRow, 1000, nullptr);
  // The same document is walked again after a walk that was broken off: read_tables() builds new
  // parsers each time. The limit of 1000 is never reached with four rows.
  try {
    document.read_tables(patient);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("XML-je hibás"), std::string::npos);
  }
  // Rows a, b, c and d, once each: a repeated pass over the part that handed rows on again would
  // show here.
  EXPECT_EQ(patient.rows.size(), 4u);
}

std::string nested(const std::string& open, const std::string& close, int depth,
                   const std::string& inside) {
  std::string out;
  // For "<o:a>" at a million levels this is (5 + 6) * 1000000 bytes plus the inside, allocated
  // once. `depth` must not be negative, as it is converted to an unsigned size.
  out.reserve((open.size() + close.size()) * depth + inside.size());
  for (int i = 0; i < depth; ++i) out += open;
  out += inside;
  for (int i = 0; i < depth; ++i) out += close;
  return out;
}

// expat is iterative; the reader keeps one small entry per level on the heap, so depth costs
// memory in proportion but never C++ stack.
TEST(DocxReaderStreamTest, SurvivesAMillionNestedElements) {
  const int kDepth = 1000000;
  struct Case {
    const char* name;
    std::string body;
    std::vector<Table> expected;
  };
  // In the text box case this table occurs twice, inside the box and after it, and only the second
  // may be listed. The content controls open two elements per level, so half the depth still makes
  // a million.
  const std::string table = raw_table_xml(row_xml(text_cell_xml("deep")));
  const Case cases[] = {
      {"around a table", nested("<o:a>", "</o:a>", kDepth, table), {{{"deep"}}}},
      {"inside a cell's paragraph",
       raw_table_xml(row_xml(cell_xml(
           paragraph_xml(nested("<w:customXml>", "</w:customXml>", kDepth, run_xml("deep")))))),
       {{{"deep"}}}},
      {"inside a text box",
       paragraph_xml("<w:r><w:pict><v:textbox><w:txbxContent>" +
                     nested("<o:a>", "</o:a>", kDepth, table) +
                     "</w:txbxContent></v:textbox></w:pict></w:r>") + table,
       {{{"deep"}}}},
      {"content controls around a table",
       nested("<w:sdt><w:sdtContent>", "</w:sdtContent></w:sdt>", kDepth / 2, table),
       {{{"deep"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    EXPECT_EQ(read_docx_tables(write_docx_with_body(dir.file("deep.docx"), c.body)), c.expected);
  }
}

}  // namespace
