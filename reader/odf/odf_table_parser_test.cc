// The rules by which an OpenDocument text's tables, rows and cell texts are read, each as a table
// of cases. Every case is read twice: from a package's content.xml and from a flat file.

#include "reader/odf/odf_table_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/document_reader.h"
#include "testing/odt_builder.h"
#include "testing/temp_dir.h"

namespace {

// One reading rule as an input and its result. `body` is raw XML, so a case can hold markup that a
// well-behaved writer would not produce. `expected` nests as tables, rows, cells: `{{{"a"}}}` is
// one table with one row with one cell, and `{}` means that the document lists no table at all.
struct Case {
  const char* name;
  std::string body;  // the content of office:text
  std::vector<Table> expected;
};

// Reads every body through both containers, since their roots differ (office:document-content in a
// package, office:document in a flat file) and check_root() must accept either. The file names are
// reused from case to case, so a file has to be read before the next case is written. EXPECT
// rather than ASSERT lets the remaining cases run after a failure, and the trace tells which case
// failed.
void check_cases(const std::vector<Case>& cases) {
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_document_tables(write_odt_with_body(dir.file("a.odt"), c.body)), c.expected);
    EXPECT_EQ(read_document_tables(write_fodt_with_body(dir.file("a.fodt"), c.body)), c.expected);
  }
}

// A row of cells, each holding one paragraph of `texts` as raw XML.
std::string cells(const std::vector<std::string>& texts) {
  // The texts go in unescaped: a caller may pass markup such as a span, but must escape a literal
  // `<` or `&` itself. An empty text still gives a cell with one empty paragraph, which is not the
  // same input as a cell without any paragraph.
  std::string out;
  for (const std::string& text : texts) out += odt_cell_xml("<text:p>" + text + "</text:p>");
  return out;
}

// Takes whatever stands inside the table element, not just rows, so that cases can put header
// rows, row groups, column definitions or nothing at all there.
std::string table_of(const std::string& rows) { return odt_raw_table_xml(rows); }
// For cases about the text of a cell: the table around it is the smallest that the parser reports,
// one row with one cell, so a wrong result can come only from `content`.
std::string one_cell(const std::string& content) {
  return table_of(odt_row_xml(odt_cell_xml(content)));
}
// `attributes` is given without a leading space; the space is added here when there is something
// to separate. The element is empty, so a case that needs content in a covered cell writes the
// element out itself.
std::string covered(const std::string& attributes = "") {
  return "<table:covered-table-cell" + (attributes.empty() ? "" : " " + attributes) + "/>";
}

// What decides is the state when the table element opens. Sections and list items are classified
// as kOther, which leaves in_text_ set, so tables below them count. Frames, notes and stored
// deletions start a passed-over subtree, in which no table element reaches table_element(). A
// table without rows is opened and closed, but the visitor is not told, because the announcement
// waits for the first finished row.
TEST(OdfTableParserTest, ListsTheBodysTablesInOrderAndNoOthers) {
  // Where a case leaves a table out, it is `b`. In most of those cases `a` follows it, which also
  // proves that the parser comes back to normal reading after the skipped part: a wrong depth
  // count would lose `a` as well.
  const std::string a = one_cell("<text:p>A</text:p>"), b = one_cell("<text:p>B</text:p>");
  const Table ta = {{"A"}}, tb = {{"B"}};
  // In the case of a deletion standing in the text, region `d` is recorded as a deletion and `i`
  // is not. The change-start in the heading opens the range, so deleting() holds when `b` opens
  // and table_deleted_ keeps its rows from the visitor. The change-end in the next paragraph
  // closes it before `a`. The change marks of `i` surround `a` without hiding it, since
  // tracked_change() keeps the ids of deletions alone.
  check_cases({
      {"two tables", a + "<text:p>köztük</text:p>" + b, {ta, tb}},
      {"no tables", "<text:p>csak szöveg</text:p>", {}},
      {"a table without rows is none", table_of(""), {}},
      {"in sections, nested", "<text:section text:name=\"a\"><text:section text:name=\"b\">" + a +
                                  "</text:section></text:section>" + b,
       {ta, tb}},
      {"in a list item", "<text:list><text:list-item>" + a + "</text:list-item></text:list>",
       {ta}},
      {"in a tracked insertion: stands in the text",
       "<text:tracked-changes><text:changed-region text:id=\"c1\"><text:insertion>"
       "<office:change-info><dc:creator>x</dc:creator></office:change-info></text:insertion>"
       "</text:changed-region></text:tracked-changes>"
       "<text:change-start text:change-id=\"c1\"/>" + a + "<text:change-end text:change-id=\"c1\"/>",
       {ta}},
      {"in a tracked deletion: gone",
       "<text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion>"
       "<office:change-info><dc:creator>x</dc:creator></office:change-info>" + b +
       "</text:deletion></text:changed-region></text:tracked-changes>"
       "<text:change text:change-id=\"c1\"/>" + a,
       {ta}},
      {"nested in a cell: neither listed nor in the cell's text",
       table_of(odt_row_xml(odt_cell_xml("<text:p>külső</text:p>" + b))), {{{"külső"}}}},
      {"in a frame's text box",
       "<text:p><draw:frame draw:name=\"f\" text:anchor-type=\"paragraph\"><draw:text-box>" + b +
           "</draw:text-box></draw:frame></text:p>" + a,
       {ta}},
      {"in a footnote",
       "<text:p>x<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
       "<text:note-body>" + b + "</text:note-body></text:note></text:p>" + a,
       {ta}},
      {"in a tracked deletion that stands in the text: gone",
       "<text:tracked-changes><text:changed-region text:id=\"d\"><text:deletion>"
       "<office:change-info><dc:creator>x</dc:creator></office:change-info></text:deletion>"
       "</text:changed-region><text:changed-region text:id=\"i\"><text:insertion>"
       "<office:change-info><dc:creator>x</dc:creator></office:change-info></text:insertion>"
       "</text:changed-region></text:tracked-changes>"
       "<text:h>Cím<text:change-start text:change-id=\"d\"/></text:h>" + b +
           "<text:p>vége<text:change-end text:change-id=\"d\"/><text:change-start "
           "text:change-id=\"i\"/></text:p>" + a + "<text:p><text:change-end "
           "text:change-id=\"i\"/></text:p>",
       {ta}},
      {"in a page-anchored frame beside the text",
       "<draw:frame draw:name=\"f\" text:anchor-type=\"page\"><draw:text-box>" + b +
           "</draw:text-box></draw:frame>" + a,
       {ta}},
  });
}

// A row is accepted by the flags in_table_ and in_row_, not by its direct parent, so wrappers may
// nest to any depth as long as they are classified as kOther and not passed over. The rows then
// arrive in document order, whichever wrapper holds them.
TEST(OdfTableParserTest, ListsRowsAlsoInHeaderRowsWrappersAndGroups) {
  // The three rows differ in their text, so a lost, doubled or reordered row shows in the
  // comparison.
  const std::string r1 = odt_row_xml(cells({"1"})), r2 = odt_row_xml(cells({"2"})),
                    r3 = odt_row_xml(cells({"3"}));
  // A repeat count of 3 gives the row once unconditionally and then copies 1 and 2 from the loop
  // in end_of(), three in all. The count "sok" has no digits, so parse_count() falls back to 1 and
  // the row is neither dropped nor repeated.
  check_cases({
      {"header rows first", table_of("<table:table-header-rows>" + r1 +
                                     "</table:table-header-rows>" + r2 + r3),
       {{{"1"}, {"2"}, {"3"}}}},
      {"a table-rows wrapper", table_of(r1 + "<table:table-rows>" + r2 + r3 + "</table:table-rows>"),
       {{{"1"}, {"2"}, {"3"}}}},
      {"row groups, nested",
       table_of("<table:table-row-group>" + r1 + "<table:table-row-group>" + r2 +
                "</table:table-row-group></table:table-row-group>" + r3),
       {{{"1"}, {"2"}, {"3"}}}},
      {"a page break between rows",
       table_of(r1 + "<text:soft-page-break/>" + r2), {{{"1"}, {"2"}}}},
      {"a repeated row counts as often",
       table_of(r1 + odt_row_xml(cells({"x", "y"}), "table:number-rows-repeated=\"3\"") + r3),
       {{{"1"}, {"x", "y"}, {"x", "y"}, {"x", "y"}, {"3"}}}},
      {"a repeat count that is no number counts once",
       table_of(odt_row_xml(cells({"x"}), "table:number-rows-repeated=\"sok\"")), {{{"x"}}}},
  });
}

// Covers the three sources of empty entries: the columns a span gives itself, covered cells in the
// file, and columns still held by a cell from a row above. The first two must not be counted twice
// when a writer puts covered cells behind a span.
TEST(OdfTableParserTest, GivesOneEntryPerGridColumn) {
  // In the case without covered cells, `b` holds columns 1 and 2 for three rows. In the second row
  // `d` takes column 0, two empty entries follow and `e` lands in column 3. The third row has just
  // `f`, and finish_row() adds the two held columns after it, which makes three entries, not four.
  // In the fourth row the hold has run out, so all four cells stand side by side. The repeated
  // spanning cell gives 2 × 2 = 4 entries, and the two covered cells behind it add none, so `y` is
  // the fifth.
  check_cases({
      {"a span gives empty entries after its text; covered cells fill them",
       table_of(odt_row_xml(odt_cell_xml("<text:p>a</text:p>",
                                         "table:number-columns-spanned=\"3\"") +
                            covered() + covered() + cells({"d"})) +
                odt_row_xml(cells({"1", "2", "3", "4"}))),
       {{{"a", "", "", "d"}, {"1", "2", "3", "4"}}}},
      {"a span whose covered cells are missing",
       table_of(odt_row_xml(odt_cell_xml("<text:p>a</text:p>",
                                         "table:number-columns-spanned=\"2\"") + cells({"c"}))),
       {{{"a", "", "c"}}}},
      {"covered from above gives an empty entry",
       table_of(odt_row_xml(odt_cell_xml("<text:p>a</text:p>", "table:number-rows-spanned=\"2\"") +
                            cells({"b"})) +
                odt_row_xml(covered() + cells({"c"}))),
       {{{"a", "b"}, {"", "c"}}}},
      {"spanned both ways",
       table_of(odt_row_xml(odt_cell_xml("<text:p>a</text:p>",
                                         "table:number-columns-spanned=\"2\" "
                                         "table:number-rows-spanned=\"2\"") +
                            covered() + cells({"c"})) +
                odt_row_xml(covered("table:number-columns-repeated=\"2\"") + cells({"f"}))),
       {{{"a", "", "c"}, {"", "", "f"}}}},
      {"spanning rows without covered cells below, as some writers leave them",
       table_of(odt_row_xml(cells({"a"}) +
                            odt_cell_xml("<text:p>b</text:p>", "table:number-rows-spanned=\"3\" "
                                                               "table:number-columns-spanned=\"2\"") +
                            cells({"c"})) +
                odt_row_xml(cells({"d", "e"})) + odt_row_xml(cells({"f"})) +
                odt_row_xml(cells({"g", "h", "i", "j"}))),
       {{{"a", "b", "", "c"}, {"d", "", "", "e"}, {"f", "", ""}, {"g", "h", "i", "j"}}}},
      {"a covered cell shows nothing of its own content",
       table_of(odt_row_xml(odt_cell_xml("<text:p>a</text:p>",
                                         "table:number-columns-spanned=\"2\"") +
                            "<table:covered-table-cell><text:p>rejtett</text:p>"
                            "</table:covered-table-cell>")),
       {{{"a", ""}}}},
      {"a repeated cell repeats its text",
       table_of(odt_row_xml(odt_cell_xml("<text:p>x</text:p>",
                                         "table:number-columns-repeated=\"3\"") + cells({"y"}))),
       {{{"x", "x", "x", "y"}}}},
      {"a repeated spanning cell",
       table_of(odt_row_xml(odt_cell_xml("<text:p>x</text:p>",
                                         "table:number-columns-repeated=\"2\" "
                                         "table:number-columns-spanned=\"2\"") +
                            covered() + covered() + cells({"y"}))),
       {{{"x", "", "x", "", "y"}}}},
      {"empty cells, one without a paragraph",
       table_of(odt_row_xml(odt_cell_xml("") + odt_cell_xml("<text:p/>") + cells({"z"}))),
       {{{"", "", "z"}}}},
      {"column definitions give nothing",
       table_of("<table:table-columns><table:table-column "
                "table:number-columns-repeated=\"9\"/></table:table-columns>" +
                odt_row_xml(cells({"a"}))),
       {{{"a"}}}},
  });
}

// Spreadsheet-minded writers end rows and tables with empty cells and rows repeated thousands or
// millions of times. Those are listed as far as the document's expansion budget goes, so reading
// them costs little, and what comes before them is untouched.
TEST(OdfTableParserTest, LargeTrailingRepeatsStayCheap) {
  // With the three cells before it this makes a row of 3 + 1016 = 1019 columns. That is below
  // OdfRowBuilder::kMaxColumns (4096), so the width must be kept in full; what has to be cut short
  // is the number of rows.
  const std::string trailing_cells =
      "<table:table-cell table:number-columns-repeated=\"1016\"/>";
  // The middle row asks for 1048553 copies of 1019 empty cells, over a thousand million entries if
  // taken literally. The row after it checks that running out of budget ends the copying and not
  // the reading: the first showing of a row is not charged to the budget, so "utolsó" still comes
  // through.
  const std::string body = table_of(
      odt_row_xml(cells({"a", "b", "c"}) + trailing_cells) +
      odt_row_xml("<table:table-cell table:number-columns-repeated=\"1019\"/>",
                  "table:number-rows-repeated=\"1048553\"") +
      odt_row_xml(cells({"utolsó"})));
  TempDir dir;
  std::vector<Table> tables = read_document_tables(write_odt_with_body(dir.file("a.odt"), body));
  // ASSERT here and on the sizes below, because the lines after them index into the tables and
  // rows and would read out of bounds if reading had failed.
  ASSERT_EQ(tables.size(), 1u);
  const Table& table = tables[0];
  ASSERT_GE(table.size(), 3u);
  // The limit is loose on purpose of the comparison: it lies far below the 1048553 rows asked for,
  // without tying the test to the exact number of copies that the budget allows.
  EXPECT_LT(table.size(), 1000u);
  ASSERT_EQ(table[0].size(), 1019u);
  // The fourth entry is the first of the 1016 repeated ones, so these four show both the untouched
  // texts and the start of the empty tail.
  EXPECT_EQ(std::vector<std::string>(table[0].begin(), table[0].begin() + 4),
            (std::vector<std::string>{"a", "b", "c", ""}));
  // Parentheses make a row of 1019 empty entries; the braces on the next line make a row with one
  // given text.
  EXPECT_EQ(table[1], Row(1019));
  EXPECT_EQ(table.back(), Row{"utolsó"});
}

// Follows text from the parser into OdfCellText: which elements contribute characters, which are
// skipped whole, and where a line feed separates paragraphs. Elements the parser has no rule for,
// such as links and dates, are kOther, so their character data counts as the paragraph's own.
TEST(OdfTableParserTest, GivesTheTextWriterShows) {
  // In the case of a deletion across two paragraphs, "eleje " is kept and everything up to the
  // change-end is dropped, the tab and the two spaces included, because they too are added only
  // outside a deletion. The second paragraph opens while the deletion is active, so
  // begin_paragraph() is told to join it to the first, and "vége" continues the same line: "eleje
  // vége". The third paragraph opens after the range and gets its line feed.
  check_cases({
      {"paragraphs and headings joined by line feeds",
       one_cell("<text:p>egy</text:p><text:h text:outline-level=\"1\">kettő</text:h><text:p/>"
                "<text:p>négy</text:p>"),
       {{{"egy\nkettő\n\nnégy"}}}},
      {"a list in a cell: its items' paragraphs, without labels",
       one_cell("<text:p>Lista:</text:p><text:list><text:list-item><text:number>1.</text:number>"
                "<text:p>első</text:p></text:list-item><text:list-item><text:p>második</text:p>"
                "<text:list><text:list-item><text:p>belső</text:p></text:list-item></text:list>"
                "</text:list-item></text:list>"),
       {{{"Lista:\nelső\nmásodik\nbelső"}}}},
      {"spans, links and fields give their shown text",
       one_cell("<text:p><text:span text:style-name=\"B\">Egri</text:span> "
                "<text:a xlink:href=\"https://x\">csillagok</text:a>, "
                "<text:date>2024.01.02.</text:date> <text:page-number>3</text:page-number></text:p>"),
       {{{"Egri csillagok, 2024.01.02. 3"}}}},
      {"marks and breaks show nothing",
       one_cell("<text:p>a<text:bookmark text:name=\"b\"/><text:bookmark-start text:name=\"c\"/>b"
                "<text:bookmark-end text:name=\"c\"/><text:reference-mark text:name=\"r\"/>c"
                "<text:soft-page-break/><text:alphabetical-index-mark text:string-value=\"i\"/>d"
                "</text:p>"),
       {{{"abcd"}}}},
      {"notes, annotations and frames show nothing",
       one_cell("<text:p>a<text:note text:note-class=\"endnote\"><text:note-citation>i"
                "</text:note-citation><text:note-body><text:p>jegyzet</text:p></text:note-body>"
                "</text:note>b<office:annotation><dc:creator>x</dc:creator><text:p>megjegyzés"
                "</text:p></office:annotation>c<draw:frame draw:name=\"k\"><draw:text-box>"
                "<text:p>keret</text:p></draw:text-box></draw:frame>d</text:p>"),
       {{{"abcd"}}}},
      {"tracked changes accepted: insertions stay, deletions go",
       "<text:tracked-changes><text:changed-region text:id=\"d\"><text:deletion>"
       "<office:change-info><dc:creator>x</dc:creator></office:change-info>"
       "<text:p>törölt</text:p></text:deletion></text:changed-region></text:tracked-changes>" +
           one_cell("<text:p>régi <text:change text:change-id=\"d\"/><text:change-start "
                    "text:change-id=\"i\"/>új<text:change-end text:change-id=\"i\"/></text:p>"),
       {{{"régi új"}}}},
      {"a tracked deletion standing in the text: its text goes, its paragraph breaks too",
       "<text:tracked-changes><text:changed-region text:id=\"d\"><text:deletion>"
       "<office:change-info><dc:creator>x</dc:creator></office:change-info></text:deletion>"
       "</text:changed-region></text:tracked-changes>" +
           one_cell("<text:p>eleje <text:change-start text:change-id=\"d\"/>törölt "
                    "<text:span>is<text:tab/></text:span></text:p><text:p>ez<text:s text:c=\"2\"/>"
                    "is<text:change-end text:change-id=\"d\"/>vége</text:p><text:p>más</text:p>"),
       {{{"eleje vége\nmás"}}}},
      {"a script field shows nothing", one_cell("<text:p>a<text:script script:language=\"js\">"
                                                "f()</text:script>b</text:p>"),
       {{{"ab"}}}},
      {"ruby: the base shows, its annotation not",
       one_cell("<text:p><text:ruby><text:ruby-base>漢</text:ruby-base><text:ruby-text>kan"
                "</text:ruby-text></text:ruby></text:p>"),
       {{{"漢"}}}},
      {"a section in a cell", one_cell("<text:section text:name=\"s\"><text:p>a</text:p>"
                                       "<text:p>b</text:p></text:section>"),
       {{{"a\nb"}}}},
  });
}

// OpenDocument's white-space rule, as Writer applies it.
TEST(OdfTableParserTest, FollowsTheWhiteSpaceRule) {
  // A type of its own, since these cases differ only in one paragraph and its text; the table
  // around them is added below.
  struct WhiteSpace {
    const char* paragraph;  // raw content of one text:p
    const char* expected;
  };
  // White space collapses across element borders: in `a <text:span> b</text:span>` the second
  // space goes, although it stands in another element. A bookmark is no character, so the spaces
  // around it collapse to one, while a frame or annotation counts as one through object(), so both
  // spaces stay. Spaces from text:s are kept as they are counted, and a count of 0 is read as 1.
  // The no-break space is not white space under this rule.
  const WhiteSpace cases[] = {
      {"a b", "a b"},
      {"a   b", "a b"},
      {"  lead", "lead"},
      {"trail  ", "trail "},
      {"a \n\t\r b", "a b"},
      {"a<text:s/>b", "a b"},
      {"a<text:s/> b", "a  b"},
      {"a <text:s/>b", "a  b"},
      {"a<text:s text:c=\"3\"/>b", "a   b"},
      {"a<text:s text:c=\"0\"/>b", "a b"},
      {"<text:s text:c=\"2\"/>lead", "  lead"},
      {"a<text:tab/> b", "a\t b"},
      {"a<text:line-break/> b", "a\n b"},
      {"a <text:span> b</text:span>", "a b"},
      {"<text:span> </text:span> x", "x"},
      {"a <text:bookmark text:name=\"x\"/> b", "a b"},
      {"a<text:note><text:note-body><text:p>x</text:p></text:note-body></text:note> b", "a b"},
      {"nbsp\xC2\xA0\xC2\xA0kept", "nbsp\xC2\xA0\xC2\xA0kept"},
      // A frame or note is a character of its paragraph that shows nothing.
      {"<draw:frame draw:name=\"f\"><draw:image/></draw:frame> (kép)", " (kép)"},
      {"a <draw:frame draw:name=\"f\"/> b", "a  b"},
      {"<text:note><text:note-body><text:p>x</text:p></text:note-body></text:note> y", " y"},
      {"a <office:annotation><text:p>c</text:p></office:annotation> b", "a  b"},
  };
  std::vector<Case> table_cases;
  // The second paragraph begins with spaces that must vanish whatever the first ended with, even a
  // space or a tab. This shows that the collapsing state starts afresh with the paragraph. The XML
  // itself serves as the case's name, which is fine to keep as a pointer because it is a string
  // literal.
  for (const WhiteSpace& c : cases)
    table_cases.push_back({c.paragraph, one_cell(std::string("<text:p>") + c.paragraph +
                                                 "</text:p><text:p>  second</text:p>"),
                           {{{std::string(c.expected) + "\nsecond"}}}});
  check_cases(table_cases);
}

// A round trip through the test builders, unlike the cases above, which write raw XML. It guards
// the other tests that rely on write_odt() and write_fodt() giving back the texts they were
// handed.
TEST(OdfTableParserTest, KeepsBuilderTextsExact) {
  // The texts hold what plain character data would lose by the white-space rule: a space at the
  // start, two spaces in a row, a tab and a line feed. They survive only if the builders write
  // them as elements or paragraphs that the parser turns back into the same characters.
  const std::vector<TableTexts> tables = {
      {{" Szerző ", "Cím  két szóközzel", "a\tb"}, {"első\nmásodik", "", "ISBN: 978"}},
      {{"egy"}}};
  TempDir dir;
  std::vector<Table> expected = {{{" Szerző ", "Cím  két szóközzel", "a\tb"},
                                  {"első\nmásodik", "", "ISBN: 978"}},
                                 {{"egy"}}};
  EXPECT_EQ(read_document_tables(write_odt(dir.file("a.odt"), tables)), expected);
  EXPECT_EQ(read_document_tables(write_fodt(dir.file("a.fodt"), tables)), expected);
}

}  // namespace

namespace {

// Characters Writer hides give no text: by the style of their span or paragraph, automatic or
// common, through its parents; by a hidden-text field; by a hidden-paragraph field, the whole
// paragraph. A paragraph whose every character is hidden is no paragraph.
TEST(OdfTableParserTest, HiddenCharactersGiveNoText) {
  // Shared by the hiding styles below, which therefore differ only in name, family and whether
  // they are common or automatic.
  const std::string text_properties = "<style:text-properties text:display=\"none\"/>";
  OdtStyles styles;
  // "Rejtett_20_ala" has no text properties of its own, so it hides only if the lookup goes on to
  // its parent.
  styles.common =
      "<style:style style:name=\"Rejtett\" style:family=\"text\">" + text_properties +
      "</style:style>"
      "<style:style style:name=\"Rejtett_20_ala\" style:family=\"text\" "
      "style:parent-style-name=\"Rejtett\"/>"
      "<style:style style:name=\"Rejtett_20_bek\" style:family=\"paragraph\">" + text_properties +
      "</style:style>"
      // Of another family: hides no span.
      "<style:style style:name=\"Bek\" style:family=\"paragraph\">" + text_properties +
      "</style:style>";
  // T2 states that its text is displayed, which must win over a hidden span or paragraph around
  // it. P1 is automatic but its parent is a common style, so resolving it has to cross from one
  // group of styles to the other; in a package these come from different sources.
  styles.automatic =
      "<style:style style:name=\"T1\" style:family=\"text\">" + text_properties + "</style:style>"
      "<style:style style:name=\"T2\" style:family=\"text\"><style:text-properties "
      "text:display=\"true\"/></style:style>"
      "<style:style style:name=\"P1\" style:family=\"paragraph\" "
      "style:parent-style-name=\"Rejtett_20_bek\"/>";
  // `text` is raw XML, so one span can be put inside another, as the case that shows text again
  // within a hidden span does.
  auto span = [](const char* style, const std::string& text) {
    return "<text:span text:style-name=\"" + std::string(style) + "\">" + text + "</text:span>";
  };
  auto paragraph = [](const char* style, const std::string& content) {
    return "<text:p text:style-name=\"" + std::string(style) + "\">" + content + "</text:p>";
  };
  // Begins with a space so that the comparison is exact: hidden, the note must take this space
  // along and leave "Tüskevár" with nothing after it; shown, the space must still be there.
  const std::string note = " (belső megjegyzés)";
  // The hidden-paragraph field stands after "titok", which has been collected by then, so hiding
  // is decided when the paragraph ends. A paragraph hidden this way or by its style leaves no line
  // feed either, whereas an empty one does ("a\n\nb"). For fields, text:is-hidden goes before the
  // condition: "ooow:1==1" is not among the plainly true forms and hides through is-hidden="true",
  // while "ooow:1" would hide but is overruled by is-hidden="false".
  const struct {
    const char* name;
    std::string content;
    // The text of the single cell that one_cell() puts around `content`.
    std::string expected;
  } cases[] = {
      {"an automatic style", "<text:p>Tüskevár" + span("T1", note) + "</text:p>", "Tüskevár"},
      {"a common style", "<text:p>Tüskevár" + span("Rejtett", note) + "</text:p>", "Tüskevár"},
      {"a parent style", "<text:p>Tüskevár" + span("Rejtett_20_ala", note) + "</text:p>",
       "Tüskevár"},
      {"shown again inside", "<text:p>Tüskevár" + span("Rejtett", span("T2", " látszik")) +
                                 "</text:p>",
       "Tüskevár látszik"},
      {"a hidden span's spaces and tabs",
       "<text:p>a" + span("T1", "<text:s text:c=\"3\"/><text:tab/>b<text:line-break/>") +
           "</text:p>",
       "a"},
      {"a paragraph style through its parent", "<text:p>Tüskevár</text:p>" +
                                                   paragraph("P1", "titok"),
       "Tüskevár"},
      {"a paragraph style shown in a span",
       paragraph("Rejtett_20_bek", "titok " + span("T2", "Tüskevár")), "Tüskevár"},
      {"a paragraph style named as a span's", "<text:p>Tüskevár" + span("Bek", note) + "</text:p>",
       "Tüskevár" + note},
      {"an empty paragraph stays", "<text:p>a</text:p><text:p/><text:p>b</text:p>", "a\n\nb"},
      {"a hidden-text field that hides",
       "<text:p>Tüskevár<text:hidden-text text:condition=\"ooow:1==1\" text:string-value=\"x\" "
       "text:is-hidden=\"true\">" + note + "</text:hidden-text></text:p>",
       "Tüskevár"},
      {"a hidden-text field that shows",
       "<text:p>Tüskevár<text:hidden-text text:condition=\"ooow:false\" text:string-value=\"x\">" +
           note + "</text:hidden-text></text:p>",
       "Tüskevár" + note},
      {"a hidden-paragraph field that hides",
       "<text:p>Tüskevár</text:p><text:p>titok<text:hidden-paragraph text:condition=\"ooow:TRUE\"/>"
       " még</text:p>",
       "Tüskevár"},
      {"a hidden-paragraph field that shows",
       "<text:p>Tüskevár</text:p><text:p>marad<text:hidden-paragraph text:condition=\"ooow:1\" "
       "text:is-hidden=\"false\"/></text:p>",
       "Tüskevár\nmarad"},
  };
  TempDir dir;
  // Does the work of check_cases() again, because these documents need styles besides the body.
  // Both containers matter here: the package's common styles are handed to the parser's
  // constructor, while in a flat file the parser meets them as children of the root and reads them
  // on the way to the body.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Table> expected = {{{c.expected}}};
    std::string body = one_cell(c.content);
    std::string odt = OdtPackage::with_body(body, "application/vnd.oasis.opendocument.text", styles)
                          .write(dir.file("a.odt"));
    EXPECT_EQ(read_document_tables(odt), expected);
    std::string fodt =
        dir.touch("a.fodt", fodt_xml(body, "application/vnd.oasis.opendocument.text", styles));
    EXPECT_EQ(read_document_tables(fodt), expected);
  }
}

}  // namespace
