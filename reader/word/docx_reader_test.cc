/*
 * Builds small Word documents in a temporary directory, reads them back through read_docx_tables
 * and compares the result with tables written out by hand. Short helpers put body XML together,
 * and the fixture turns a body or a whole package into a file and reads it at once. Most checks
 * are rows of a case array run in a loop, with the case's name traced so that a mismatch can be
 * told apart. The tests go from the grid of a table to the text of a cell, then to which tables
 * count, and last to how the main part is found and encoded.
 */
#include "reader/word/docx_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "testing/docx_builder.h"
#include "testing/temp_dir.h"

namespace {

// `utf8` in UTF-16LE behind its byte-order mark.
std::string utf16le_with_bom(const std::string& utf8) {
  // Little-endian order puts FE FF on disk as FF FE. The units below must follow the same order,
  // low byte first, or the mark would contradict them.
  std::string out = "\xFF\xFE";
  for (char32_t c : utf8_to_u32(utf8)) {
    // Writes one 16-bit unit, low byte first: U+0151 becomes 51 01. An ASCII character gets a zero
    // as its second byte, which is appended as a char and so does not end the string.
    auto put = [&out](uint32_t unit) {
      out += static_cast<char>(unit & 0xFF);
      out += static_cast<char>(unit >> 8);
    };
    if (c < 0x10000) {
      put(c);
    } else {
      // Characters beyond the BMP take two units, each carrying ten bits of the value less
      // 0x10000. For U+1F4DA that value is 0xF4DA: the upper bits 0x3D give D83D, the lower bits
      // 0xDA give DCDA, so the bytes are 3D D8 DA DC.
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

// Short forms for the body XML of the cases below.
std::string t(const std::string& text) { return run_xml(text); }
std::string p(const std::string& content) { return paragraph_xml(content); }
// Takes plain text, where tc() takes the cell's content as ready XML, such as several paragraphs
// or a nested table. In both, `properties` is XML for the cell's own properties, where gridSpan,
// vMerge and cellDel go.
std::string cell(const std::string& text, const std::string& properties = "") {
  return text_cell_xml(text, properties);
}
std::string tc(const std::string& content, const std::string& properties = "") {
  return cell_xml(content, properties);
}
// `properties` is XML for the row's properties: gridBefore, gridAfter, and the tracked insertion
// or deletion of the whole row.
std::string tr(const std::string& cells, const std::string& properties = "") {
  return row_xml(cells, properties);
}
std::string tbl(const std::string& rows) { return raw_table_xml(rows); }
// Wraps `content` as it stands, so it must be well-formed XML. It serves for run content that is
// not plain text: tabs, breaks, drawings, field marks.
std::string r(const std::string& content) { return "<w:r>" + content + "</w:r>"; }
// A complex field is a sequence of runs, not an element: "begin", the code, "separate", the
// result, "end". The cases place these marks themselves, so that they can nest fields, leave out
// "separate" or let a field run over two paragraphs.
std::string fld(const char* type) { return r("<w:fldChar w:fldCharType=\"" + std::string(type) + "\"/>"); }
// The code goes into the XML unescaped. Quotation marks may stand in it, but & and < would have to
// be written as entities.
std::string instr(const std::string& code) { return r("<w:instrText>" + code + "</w:instrText>"); }
// A one-cell table whose cell holds `content` (paragraphs).
std::string cell_table(const std::string& content) { return tbl(tr(tc(content))); }

// One body and the tables it must give. In `expected` the braces nest as document, table, row:
// {{{"a", ""}}} is one table with one row of two grid columns, while {{}, {"x"}} is a table whose
// first row has no columns.
struct BodyCase {
  const char* name;
  std::string body;
  std::vector<Table> expected;
};

// GoogleTest makes a new fixture for each test, so tests do not share a directory. Within one test
// every document goes to the same case.docx, which is why the helpers write and read in one step:
// a path kept from an earlier case would name a later case's document.
class DocxReaderTest : public ::testing::Test {
 protected:
  // A failure thrown by the reader is not caught here. It ends the test as failed, and the cases
  // after it in the same loop do not run, unlike after a mere mismatch of tables.
  std::vector<Table> read_body(const std::string& body) {
    return read_docx_tables(write_docx_with_body(dir_.file("case.docx"), body));
  }
  // For cases that need more than a body: styles, further parts, or another layout of the package.
  std::vector<Table> read_package(const DocxPackage& package) {
    return read_docx_tables(package.write(dir_.file("case.docx")));
  }

  TempDir dir_;
};

// The line feed and the tab inside cells have to survive the way through the builder's XML and
// back as the same characters. The third table has no rows and must still be listed, as an empty
// one.
TEST_F(DocxReaderTest, ListsTablesRowsAndCellsInDocumentOrder) {
  std::string path = write_docx(dir_.file("plain.docx"),
                                {{{"0", "1", "2"}, {"a", "b\nc", "d\te"}}, {{"x"}}, {}});
  std::vector<Table> expected = {{{"0", "1", "2"}, {"a", "b\nc", "d\te"}}, {{"x"}}, {}};
  EXPECT_EQ(read_docx_tables(path), expected);
}

TEST_F(DocxReaderTest, DocumentWithoutTablesGivesNone) {
  // No table at all is something else than one table without rows, so the comparison is with an
  // empty list.
  EXPECT_EQ(read_body(p(t("Just a paragraph."))), std::vector<Table>{});
}

// Pins that entry k of a row is grid column k. A cell's text stands in the first column it covers,
// and the columns that it spans, skips or continues from above hold empty strings. Without these
// fillers the entries of different rows would no longer line up.
TEST_F(DocxReaderTest, LaysCellsOutOnTheGrid) {
  const std::string restart = "<w:vMerge w:val=\"restart\"/>";
  // A vMerge without a value means "continue"; one of the cases writes that value out, and both
  // forms have to act alike.
  const std::string merged = "<w:vMerge/>";
  const std::string span2 = "<w:gridSpan w:val=\"2\"/>";
  // Merges are followed by grid column, not by the cell's place in its row. With gridBefore 1, "y"
  // is the first cell of its row but stands in column 1, under the "A" that began a merge there,
  // so the row is {"", ""}. A skipped column also ends the merge above it: after the row {"",
  // "c"}, the continuation "z" in column 0 has nothing to continue and keeps its text. A row
  // removed by a tracked deletion counts as absent, so the merge runs on across it.
  const BodyCase cases[] = {
      {"merged description row gives its text and empty entries",
       tbl(tr(cell("book") + cell("author") + cell("title")) +
           tr(cell("About it. ISBN: 123", "<w:gridSpan w:val=\"3\"/>"))),
       {{{"book", "author", "title"}, {"About it. ISBN: 123", "", ""}}}},
      {"gridBefore and gridAfter give empty entries in their places",
       tbl(tr(cell("a") + cell("b"),
              "<w:gridBefore w:val=\"1\"/><w:gridAfter w:val=\"2\"/>")),
       {{{"", "a", "b", "", ""}}}},
      {"vertical merge continuations are empty, also their own text",
       tbl(tr(cell("A", restart) + cell("b")) + tr(cell("", merged) + cell("c")) +
           tr(cell("stale", "<w:vMerge w:val=\"continue\"/>") + cell("d"))),
       {{{"A", "b"}, {"", "c"}, {"", "d"}}}},
      {"continuation with nothing above keeps its text",
       tbl(tr(cell("a") + cell("b")) + tr(cell("orphan", merged) + cell("c"))),
       {{{"a", "b"}, {"orphan", "c"}}}},
      {"continuation in the first row keeps its text",
       tbl(tr(cell("first", merged) + cell("b"))),
       {{{"first", "b"}}}},
      {"merge closed by an ordinary cell is not continued",
       tbl(tr(cell("A", restart)) + tr(cell("B")) + tr(cell("C", merged))),
       {{{"A"}, {"B"}, {"C"}}}},
      {"spanned merge continues over all its columns",
       tbl(tr(cell("A", restart + span2) + cell("b")) + tr(cell("x", merged + span2) + cell("c"))),
       {{{"A", "", "b"}, {"", "", "c"}}}},
      {"merge is found by grid column, after gridBefore",
       tbl(tr(cell("x") + cell("A", restart)) +
           tr(cell("y", merged), "<w:gridBefore w:val=\"1\"/>")),
       {{{"x", "A"}, {"", ""}}}},
      {"gridBefore columns close merges",
       tbl(tr(cell("A", restart) + cell("b")) +
           tr(cell("c"), "<w:gridBefore w:val=\"1\"/>") + tr(cell("z", merged) + cell("d"))),
       {{{"A", "b"}, {"", "c"}, {"z", "d"}}}},
      {"a row deleted as tracked change is left out and breaks no merge",
       tbl(tr(cell("A", restart) + cell("1")) +
           tr(cell("gone") + cell("2"), "<w:del w:id=\"1\" w:author=\"x\" w:date=\"2020-01-01T00:00:00Z\"/>") +
           tr(cell("", merged) + cell("3"))),
       {{{"A", "1"}, {"", "3"}}}},
      {"a table whose every row was deleted is gone",
       tbl(tr(cell("old"), "<w:del w:id=\"1\" w:author=\"x\"/>")) + tbl(tr(cell("kept"))),
       {{{"kept"}}}},
      {"an inserted row stays",
       tbl(tr(cell("new"), "<w:ins w:id=\"1\" w:author=\"x\"/>")),
       {{{"new"}}}},
      {"a deleted cell is left out",
       tbl(tr(cell("a") + cell("gone", "<w:cellDel w:id=\"2\" w:author=\"x\"/>") + cell("c"))),
       {{{"a", "c"}}}},
      {"superseded properties of a tracked change are not read",
       tbl(tr(cell("a", span2 + "<w:tcPrChange w:id=\"3\" w:author=\"x\"><w:tcPr>"
                                "<w:gridSpan w:val=\"3\"/></w:tcPr></w:tcPrChange>"),
              "<w:trPrChange w:id=\"4\" w:author=\"x\"><w:trPr><w:gridBefore w:val=\"2\"/>"
              "<w:del w:id=\"5\" w:author=\"x\"/></w:trPr></w:trPrChange>")),
       {{{"a", ""}}}},
      {"rows and cells inside content controls and custom XML count",
       tbl("<w:sdt><w:sdtPr><w:alias w:val=\"rows\"/></w:sdtPr><w:sdtContent>" +
           tr("<w:sdt><w:sdtContent>" + cell("a") + "</w:sdtContent></w:sdt>" +
              "<w:customXml w:element=\"c\">" + cell("b") + "</w:customXml>" + cell("c")) +
           "</w:sdtContent></w:sdt>" + "<w:customXml w:element=\"r\">" + tr(cell("d")) +
           "</w:customXml>"),
       {{{"a", "b", "c"}, {"d"}}}},
      {"empty row and table without rows are listed",
       tbl(tr("") + tr(cell("x"))) + tbl(""),
       {{{}, {"x"}}, {}}},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every differing case, each
  // under its traced name.
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_body(c.body), c.expected);
  }
}

// A damaged or hostile count must not make a row take all memory; Word's grid has 63 columns.
TEST_F(DocxReaderTest, BoundsHugeColumnCounts) {
  // The span does not fit in 32 bits, and the counts before and after the cells are the largest
  // signed 32-bit value, to which nothing can be added without overflow. Both kinds must be
  // bounded before they are summed or used as a size.
  std::string huge = "<w:gridSpan w:val=\"999999999999\"/>";
  std::string row = tr(cell("a", huge) + cell("b", huge),
                       "<w:gridBefore w:val=\"2147483647\"/><w:gridAfter w:val=\"2147483647\"/>");
  std::vector<Table> tables = read_body(tbl(row + row));
  // The two assertions stop the test here when a table or row is missing, since tables[0] below
  // would otherwise reach outside the vector.
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_EQ(tables[0].size(), 2u);
  for (const Row& cells : tables[0]) {
    // The limit leaves room above Word's 63 columns, so the test does not fix the exact bound the
    // parser uses. That "b" is still found shows that cutting the huge span of "a" does not lose
    // the cells after it.
    EXPECT_LE(cells.size(), 10000u);
    EXPECT_NE(std::find(cells.begin(), cells.end(), "b"), cells.end());
  }
}

// Each case is the content of a single cell. Expected texts hold one line per paragraph, with
// tracked insertions kept and deletions gone.
TEST_F(DocxReaderTest, CellTextIsWhatWordShowsWithChangesAccepted) {
  struct TextCase {
    const char* name;
    std::string paragraphs;
    std::string expected;
  };
  // In nested fields text counts only when no enclosing field is still in its code. "inner" is the
  // result of its own field, but that field lies in the code of another, so only "outer" remains.
  // A deleted paragraph mark takes away the line feed after its paragraph: "a" and "b" become
  // "ab", and "c" starts the next line. Among the special characters, each kind of break gives a
  // line feed, even at the end of the text, a no-break hyphen gives "-" and a soft hyphen gives
  // nothing.
  const TextCase cases[] = {
      {"paragraphs are joined by line feeds", p(t("one")) + p("") + p(t("three")), "one\n\nthree"},
      {"runs inside inline containers",
       p("<w:hyperlink r:id=\"rId9\">" + t("link") + "</w:hyperlink>" +
         "<w:smartTag w:uri=\"u\" w:element=\"e\">" + t("-tag") + "</w:smartTag>" +
         "<w:sdt><w:sdtPr><w:alias w:val=\"not shown\"/></w:sdtPr><w:sdtContent>" + t("-sdt") +
         "</w:sdtContent></w:sdt>" + "<w:customXml w:element=\"x\">" + t("-xml") +
         "</w:customXml>" + "<w:dir w:val=\"rtl\">" + t("-dir") + "</w:dir>" +
         "<w:bdo w:val=\"ltr\">" + t("-bdo") + "</w:bdo>"),
       "link-tag-sdt-xml-dir-bdo"},
      {"paragraphs inside a content control in the cell",
       "<w:sdt><w:sdtContent>" + p(t("a")) + p(t("b")) + "</w:sdtContent></w:sdt>" + p(t("c")),
       "a\nb\nc"},
      {"simple field gives its result",
       p(t("page ") + "<w:fldSimple w:instr=\" PAGE \">" + t("7") + "</w:fldSimple>"), "page 7"},
      {"complex field gives its result, not its code",
       p(t("see ") + fld("begin") + instr(" HYPERLINK \"http://x\" ") + fld("separate") +
         t("the site") + fld("end") + t("!")),
       "see the site!"},
      {"field nested in a field code gives nothing",
       p(fld("begin") + instr(" IF ") + fld("begin") + instr(" DATE ") + fld("separate") +
         t("inner") + fld("end") + instr(" = 1 ") + fld("separate") + t("outer") + fld("end")),
       "outer"},
      {"field nested in a field result gives its result",
       p(fld("begin") + instr(" A ") + fld("separate") + t("a") + fld("begin") + instr(" B ") +
         fld("separate") + t("b") + fld("end") + t("c") + fld("end") + t("d")),
       "abcd"},
      {"text runs inside a field code give nothing",
       p(fld("begin") + t("code") + fld("separate") + t("result") + fld("end")), "result"},
      {"field without separate gives nothing until its end",
       p(t("x") + fld("begin") + instr(" PAGE ") + fld("end") + t("y")), "xy"},
      {"result of a field spanning paragraphs",
       p(fld("begin") + instr(" TOC ") + fld("separate") + t("one")) + p(t("two") + fld("end")),
       "one\ntwo"},
      {"tracked changes accepted",
       p(t("keep") + "<w:del w:id=\"1\" w:author=\"x\"><w:r><w:delText>gone</w:delText></w:r></w:del>" +
         "<w:ins w:id=\"2\" w:author=\"x\">" + t("-new") + "</w:ins>" +
         "<w:moveFrom w:id=\"3\" w:author=\"x\">" + t("-away") + "</w:moveFrom>" +
         "<w:moveTo w:id=\"4\" w:author=\"x\">" + t("-here") + "</w:moveTo>"),
       "keep-new-here"},
      {"a deleted paragraph mark joins the paragraph with the next",
       p("<w:pPr><w:rPr><w:del w:id=\"1\" w:author=\"x\"/></w:rPr></w:pPr>" + t("a")) + p(t("b")) +
           p(t("c")),
       "ab\nc"},
      {"a deleted paragraph goes entirely",
       p(t("a")) +
           p("<w:pPr><w:rPr><w:del w:id=\"1\" w:author=\"x\"/></w:rPr></w:pPr>"
             "<w:del w:id=\"2\" w:author=\"x\"><w:r><w:delText>old</w:delText></w:r></w:del>") +
           p(t("b")),
       "a\nb"},
      {"tabs, breaks and hyphens",
       p(t("a") + r("<w:tab/>") + t("b") + r("<w:br/>") + t("c") + r("<w:cr/>") + t("d") +
         r("<w:br w:type=\"page\"/>") + t("e") + r("<w:noBreakHyphen/>") + r("<w:softHyphen/>") +
         t("f") + r("<w:ptab w:relativeTo=\"margin\" w:alignment=\"right\" w:leader=\"none\"/>") +
         t("g") + r("<w:br w:type=\"textWrapping\" w:clear=\"all\"/>")),
       "a\tb\nc\nd\ne-f\tg\n"},
      {"tab stops of a paragraph are no tabs",
       p("<w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr>" + t("x")), "x"},
      {"symbols, drawings and note references give nothing",
       p(t("a") + r("<w:sym w:font=\"Wingdings\" w:char=\"F04A\"/>") +
         r("<w:footnoteReference w:id=\"1\"/>") +
         r("<w:drawing><wp:inline><a:graphic><a:graphicData>" + p(t("drawn")) +
           "</a:graphicData></a:graphic></wp:inline></w:drawing>") +
         t("b")),
       "ab"},
      {"ruby gives its base, not its annotation",
       p("<w:r><w:ruby><w:rubyPr><w:hps w:val=\"10\"/></w:rubyPr><w:rt>" + t("kan") +
         "</w:rt><w:rubyBase>" + t("漢") + "</w:rubyBase></w:ruby></w:r>"),
       "漢"},
      {"text of a text box gives nothing",
       p(t("before") +
         r("<w:pict><v:shape><v:textbox><w:txbxContent>" + p(t("boxed")) +
           "</w:txbxContent></v:textbox></v:shape></w:pict>") +
         r("<w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent>" +
           p(t("boxed too")) +
           "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
           "</w:drawing>") +
         t("-after")),
       "before-after"},
      {"only the Fallback of alternate content",
       p(t("a") + "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:t>choice</w:t>"
                  "</mc:Choice><mc:Fallback><w:t>-fallback</w:t></mc:Fallback>"
                  "</mc:AlternateContent></w:r>"),
       "a-fallback"},
      {"a nested table is no part of the cell's text",
       p(t("before")) + tbl(tr(cell("inner") + cell("inner 2"))) + p(t("after")),
       "before\nafter"},
      {"entities, references and characters beyond the BMP",
       p("<w:r><w:t>a &amp; b &lt;c&gt; &#x1F4DA; &#337;</w:t></w:r>"), "a & b <c> \U0001F4DA ő"},
      {"white space is kept as it stands", p(t("  two  spaces ")), "  two  spaces "},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One table, one row, one cell: a case that leaked a nested table as a table of its own, or
    // split the cell, would fail as well as one with the wrong text.
    std::vector<Table> expected = {{{c.expected}}};
    EXPECT_EQ(read_body(cell_table(c.paragraphs)), expected);
  }
}

// Text formatted hidden ("Rejtett") is no text: directly, through the run's character style or
// the paragraph's style and the styles they are based on. w:vanish w:val="0" shows it again, and
// w:webHidden hides only from a web view.
TEST_F(DocxReaderTest, HiddenTextGivesNoCharacters) {
  // Megjegyzes says nothing of hiding itself and takes it from Rejtett, on which it is based;
  // Latszo has the same base but switches it off. Alatta inherits hiding from RejtettBek in the
  // same way among paragraph styles. Kor1 and Kor2 are based on each other, so following the chain
  // without a stop would never end.
  const std::string styles =
      "<w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"hu-HU\"/></w:rPr></w:rPrDefault>"
      "</w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"/>"
      "<w:style w:type=\"character\" w:styleId=\"Rejtett\"><w:rPr><w:vanish/></w:rPr></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Megjegyzes\"><w:basedOn w:val=\"Rejtett\"/>"
      "<w:rPr><w:i/></w:rPr></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Latszo\"><w:basedOn w:val=\"Rejtett\"/>"
      "<w:rPr><w:vanish w:val=\"false\"/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"RejtettBek\"><w:basedOn w:val=\"Normal\"/>"
      "<w:rPr><w:vanish/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Alatta\"><w:basedOn w:val=\"RejtettBek\"/>"
      "</w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Kor1\"><w:basedOn w:val=\"Kor2\"/></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Kor2\"><w:basedOn w:val=\"Kor1\"/></w:style>";
  // Unlike t(), puts run properties before the text, where direct formatting and the character
  // style are given.
  auto run = [](const std::string& properties, const std::string& text) {
    return "<w:r><w:rPr>" + properties + "</w:rPr><w:t xml:space=\"preserve\">" + text +
           "</w:t></w:r>";
  };
  auto styled_paragraph = [](const std::string& style, const std::string& content) {
    return "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>" + content + "</w:p>";
  };
  const std::string note = " (belső megjegyzés)";
  // The nearest setting wins: the run's own w:vanish over its character style, and a style's own
  // over that of its base. A paragraph whose whole text is hidden adds no line feed either, so
  // "Tüskevár" followed by one in RejtettBek stays "Tüskevár", whereas a paragraph that was empty
  // from the start keeps its line: "a\n\nb".
  const struct {
    const char* name;
    std::string paragraphs;
    std::string expected;
  } cases[] = {
      {"directly", p(t("Tüskevár") + run("<w:vanish/>", note)), "Tüskevár"},
      {"switched off directly", p(t("Tüskevár") + run("<w:vanish w:val=\"0\"/>", note)),
       "Tüskevár" + note},
      {"directly, with a tab and a break", p(t("a") + r("<w:rPr><w:vanish/></w:rPr><w:tab/><w:br/>")),
       "a"},
      {"by a character style", p(t("Tüskevár") + run("<w:rStyle w:val=\"Rejtett\"/>", note)),
       "Tüskevár"},
      {"by the style a character style is based on",
       p(t("Tüskevár") + run("<w:rStyle w:val=\"Megjegyzes\"/>", note)), "Tüskevár"},
      {"a style based on a hidden one that shows again",
       p(t("Tüskevár") + run("<w:rStyle w:val=\"Latszo\"/>", note)), "Tüskevár" + note},
      {"a character style switched off directly",
       p(t("Tüskevár") + run("<w:rStyle w:val=\"Rejtett\"/><w:vanish w:val=\"false\"/>", note)),
       "Tüskevár" + note},
      {"by the paragraph's style", p(t("Tüskevár")) + styled_paragraph("RejtettBek", t("titok")),
       "Tüskevár"},
      {"by the style the paragraph's style is based on",
       styled_paragraph("Alatta", t("titok")) + p(t("Tüskevár")), "Tüskevár"},
      {"a paragraph style switched off in a run",
       styled_paragraph("RejtettBek", t("titok") + run("<w:vanish w:val=\"0\"/>", "Tüskevár")),
       "Tüskevár"},
      {"an empty paragraph stays", p(t("a")) + p("") + p(t("b")), "a\n\nb"},
      {"web view only", p(t("Tüskevár") + run("<w:webHidden/>", note)), "Tüskevár" + note},
      {"a loop of styles hides nothing", p(t("Tüskevár") + run("<w:rStyle w:val=\"Kor1\"/>", note)),
       "Tüskevár" + note},
      {"an unknown style hides nothing", p(t("Tüskevár") + run("<w:rStyle w:val=\"Nincs\"/>", note)),
       "Tüskevár" + note},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Table> expected = {{{c.expected}}};
    // The styles part is the same for all cases, so they differ only in what their paragraphs
    // refer to.
    EXPECT_EQ(read_package(DocxPackage::with_body(cell_table(c.paragraphs)).with_styles(styles)),
              expected);
  }
  // Without the main part's relationship to it, the styles part is not Word's, and hides nothing.
  DocxPackage unrelated = DocxPackage::with_body(cell_table(p(run("<w:rStyle w:val=\"Rejtett\"/>", "x"))))
                              .with_styles(styles)
                              .remove("word/_rels/document.xml.rels");
  // The run still names the hidden style, yet "x" is given.
  EXPECT_EQ(read_package(unrelated), (std::vector<Table>{{{"x"}}}));
}

TEST_F(DocxReaderTest, ListsOnlyTheTablesOfTheBody) {
  // The two tables differ in their text so that the result shows which copy was read, not merely
  // how many.
  const std::string table_a = tbl(tr(cell("a")));
  const std::string table_b = tbl(tr(cell("b")));
  // In the alternate content the Choice holds "a" and the Fallback "b", so {{{"b"}}} proves the
  // branch taken. In the text box case "a" occurs three times, in a picture and in both branches
  // of a drawing, and none may appear; "b" after them shows that the reader finds its way back to
  // the body. The nested case goes two levels deep for the same reason.
  const BodyCase cases[] = {
      {"tables nested in cells are not listed",
       tbl(tr(tc(p(t("outer")) + tbl(tr(tc(table_a)))))) + table_b,
       {{{"outer"}}, {{"b"}}}},
      {"tables inside block content controls, custom XML and smart tags are",
       "<w:sdt><w:sdtPr><w:id w:val=\"1\"/></w:sdtPr><w:sdtContent>" + table_a +
           "</w:sdtContent></w:sdt><w:customXml w:element=\"x\">" + table_b +
           "</w:customXml><w:smartTag w:element=\"y\">" + table_a + "</w:smartTag>",
       {{{"a"}}, {{"b"}}, {{"a"}}}},
      {"a table in each branch of alternate content comes once",
       "<mc:AlternateContent><mc:Choice Requires=\"w14\">" + table_a + "</mc:Choice><mc:Fallback>" +
           table_b + "</mc:Fallback></mc:AlternateContent>",
       {{{"b"}}}},
      {"tables in text boxes are not listed",
       p(r("<w:pict><v:shape><v:textbox><w:txbxContent>" + table_a +
           "</w:txbxContent></v:textbox></v:shape></w:pict>")) +
           p(r("<mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><a:graphic>"
               "<a:graphicData><wps:wsp><wps:txbx><w:txbxContent>" +
               table_a +
               "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
               "</w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox>"
               "<w:txbxContent>" +
               table_a + "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback>"
                         "</mc:AlternateContent>")) +
           table_b,
       {{{"b"}}}},
      {"text between tables does not matter", p(t("x")) + table_a + p(t("y")) + table_b + p(t("z")),
       {{{"a"}}, {{"b"}}}},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_body(c.body), c.expected);
  }
}

TEST_F(DocxReaderTest, ReadsOnlyTheFirstBody) {
  std::string document = document_xml(tbl(tr(cell("first"))));
  // The second body goes in just before the closing tag of the document, as a sibling of the
  // first. Were the tag missing, rfind would give npos and insert would throw, so the test cannot
  // pass on an unchanged document.
  document.insert(document.rfind("</w:document>"),
                  "<w:body>" + tbl(tr(cell("second"))) + "</w:body>");
  std::vector<Table> expected = {{{"first"}}};
  EXPECT_EQ(read_package(DocxPackage::with_body("").add("word/document.xml", document)), expected);
}

TEST_F(DocxReaderTest, ReadsOnlyTheMainPart) {
  std::string header =
      "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
      tbl(tr(cell("header"))) + "</w:hdr>";
  // The header and footnote parts hold a well-formed table, which would show up in the result if
  // the reader walked further parts of the package.
  DocxPackage package = DocxPackage::with_body(tbl(tr(cell("body"))));
  package.add("word/header1.xml", header).add("word/footnotes.xml", header);
  std::vector<Table> expected = {{{"body"}}};
  EXPECT_EQ(read_package(package), expected);
}

// Reading takes two steps: the target is resolved to a part name, then the name is looked up among
// the zip's entries. The cases vary both sides.
TEST_F(DocxReaderTest, FindsTheMainPartThroughThePackageRelationship) {
  const std::string body = tbl(tr(cell("found")));
  struct PartCase {
    const char* name;
    std::string entry;   // where the main part is stored
    std::string target;  // how _rels/.rels names it
  };
  // "./word/../main/./doc.xml" resolves to main/doc.xml, since "word" is cancelled by the ".."
  // after it. In "../doc.xml" there is nothing above the root to go to, so it stays doc.xml, and
  // %20 stands for the space in the stored name. The last three targets are plain, and there it is
  // the entry's stored spelling that differs, in case, leading slash or separator.
  const PartCase cases[] = {
      {"another name", "word/blah_blah.xml", "word/blah_blah.xml"},
      {"absolute target", "word/document2.xml", "/word/document2.xml"},
      {"dot segments", "main/doc.xml", "./word/../main/./doc.xml"},
      {"dot-dot above the root", "doc.xml", "../doc.xml"},
      {"percent-encoded", "word/my doc.xml", "word/my%20doc.xml"},
      {"name differing in case", "Word/Main.xml", "word/main.XML"},
      {"entry stored with a leading slash", "/word/main.xml", "word/main.xml"},
      {"entry stored with backslashes", "word\\main.xml", "word/main.xml"},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.name);
    DocxPackage package = DocxPackage::with_body(body);
    package.move_main_part(c.entry, c.target);
    // A decoy under Word's usual name must not be read.
    package.add("word/document.xml", document_xml(tbl(tr(cell("decoy")))));
    std::vector<Table> expected = {{{"found"}}};
    EXPECT_EQ(read_package(package), expected);
  }
}

TEST_F(DocxReaderTest, AcceptsStrictByteOrderMarkAndOtherRelationshipLayouts) {
  std::string strict = document_xml(tbl(tr(cell("strict"))));
  const std::string transitional = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  // Only the first occurrence is replaced, the declaration that binds the prefix; elements follow
  // it through the prefix. If the namespace were not found, replace would throw at npos instead of
  // leaving a transitional document to pass for a Strict one.
  strict.replace(strict.find(transitional), transitional.size(),
                 "http://purl.oclc.org/ooxml/wordprocessingml/main");
  // An unrelated relationship comes first, so a reader that took the first one, or went by the Id,
  // would end up at the core properties. The element is left open here; the case that uses it adds
  // the officeDocument relationship and the closing tag.
  const std::string rels_head =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<pr:Relationships xmlns:pr=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
      "  <pr:Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
      "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>\n";
  struct PackageCase {
    const char* name;
    DocxPackage package;
    std::string expected_cell;
  };
  // For UTF-16 the encoding named in the XML declaration is changed along with the bytes, so that
  // the two agree. In the last case the elements in the foreign namespace count for nothing
  // themselves: o:t and o:tab give no text, o:tc starts no cell and o:tbl no table. The Word
  // paragraph inside o:tc still belongs to the cell around it, hence "real\nx".
  PackageCase cases[] = {
      {"Strict namespaces and relationship",
       DocxPackage::with_body("")
           .add("word/document.xml", strict)
           .add("_rels/.rels",
                package_rels("word/document.xml",
                             "http://purl.oclc.org/ooxml/officeDocument/relationships/"
                             "officeDocument")),
       "strict"},
      {"byte-order mark before the main part",
       DocxPackage::with_body("").add("word/document.xml",
                                      "\xEF\xBB\xBF" + document_xml(tbl(tr(cell("bom"))))),
       "bom"},
      {"main part in UTF-16",
       DocxPackage::with_body("").add(
           "word/document.xml",
           utf16le_with_bom(std::regex_replace(document_xml(tbl(tr(cell("ő \U0001F4DA")))),
                                               std::regex("UTF-8"), "UTF-16"))),
       "ő \U0001F4DA"},
      {"other prefixes, BOM and several relationships in _rels/.rels",
       DocxPackage::with_body(tbl(tr(cell("rels"))))
           .add("_rels/.rels",
                rels_head + "  <pr:Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats."
                            "org/officeDocument/2006/relationships/officeDocument\" "
                            "Target=\"word/document.xml\"/>\n</pr:Relationships>"),
       "rels"},
      {"other prefix for the Word namespace",
       DocxPackage::with_body("").add(
           "word/document.xml",
           "<x:document xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<x:body><x:tbl><x:tr><x:tc><x:p><x:r><x:t>prefix</x:t></x:r></x:p></x:tc></x:tr>"
           "</x:tbl></x:body></x:document>"),
       "prefix"},
      {"same local names in another namespace are not Word's",
       DocxPackage::with_body("").add(
           "word/document.xml",
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:o=\"urn:other\"><w:body><w:tbl><w:tr><w:tc><w:p><w:r><w:t>real</w:t>"
           "<o:t>other</o:t><o:tab/></w:r></w:p><o:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></o:tc>"
           "</w:tc></w:tr></w:tbl><o:tbl/></w:body></w:document>"),
       "real\nx"},
  };
  for (const PackageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Table> expected = {{{c.expected_cell}}};
    EXPECT_EQ(read_package(c.package), expected);
  }
}

}  // namespace
