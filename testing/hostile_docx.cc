/*
 * Writes documents that are oversized, deeply nested, oddly packaged or of another format, to test
 * how a reader copes with them. The Word writers build on one small book table and bend a single
 * aspect of it, so a reader that gets through should still find the known book. Large bodies are
 * lists of segments, each a piece of XML with an optional repeat count, so a huge document is
 * described by a few short strings. document_segments wraps such a body in the declaration and
 * root element, and ZipWriter packs it beside the content types and relationships. The formats
 * that aren't zips are assembled as bytes and written directly.
 */
#include "testing/hostile_docx.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "testing/compound_file.h"
#include "testing/hostile_odt.h"

namespace hostile {
namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kDocumentOpen[] =
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:body>";
const char kDocumentClose[] = "<w:sectPr/></w:body></w:document>";

const char kDocumentType[] =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
const char kOfficeDocument[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

// `part_name` needs a leading slash here, unlike entry names in the zip and relationship targets.
std::string content_types(const std::string& part_name, const std::string& type) {
  return std::string(kDeclaration) +
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"" + part_name + "\" ContentType=\"" + type + "\"/></Types>";
}

std::string package_rels(const std::string& target) {
  return std::string(kDeclaration) +
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + kOfficeDocument + "\" Target=\"" + target +
         "\"/></Relationships>";
}

// `text` goes in unescaped. The entity writers depend on this: a title such as "&lol9;" must reach
// the parser as a reference.
std::string cell(const std::string& text, const std::string& properties = "") {
  return "<w:tc>" + properties + "<w:p><w:r><w:t xml:space=\"preserve\">" + text +
         "</w:t></w:r></w:p></w:tc>";
}

std::string row(const std::vector<std::string>& cells, const std::string& properties = "") {
  std::string xml = "<w:tr>" + properties;
  for (const std::string& text : cells) xml += cell(text);
  return xml + "</w:tr>";
}

std::string grid(uint64_t columns) {
  std::string xml = "<w:tblGrid>";
  for (uint64_t i = 0; i < columns; ++i) xml += "<w:gridCol w:w=\"1800\"/>";
  return xml + "</w:tblGrid>";
}

const std::vector<std::string> kHeading = {"#", "Szerző", "Cím", "Kiadó", "Kiadás"};
const std::vector<std::string> kDescription = {"Leírás", "Regény a török időkből.",
                                               std::string("ISBN: ") + kBookIsbn};

std::vector<std::string> book_cells(const std::string& title) {
  return {"1", "Gárdonyi Géza", title, "Móra", "2005"};
}

// Leaves w:tbl open, so the caller must add the closing tag. The five grid columns match the cells
// of kHeading and book_cells.
std::string table_start() { return "<w:tbl><w:tblPr/>" + grid(5); }

std::string book_table_titled(const std::string& title) {
  return table_start() + row(kHeading) + row(book_cells(title)) + row(kDescription) + "</w:tbl>";
}

// The prolog goes between the XML declaration and the root element, the only place where XML
// allows a DOCTYPE.
std::vector<Segment> document_segments(const std::vector<Segment>& body, const std::string& prolog) {
  std::vector<Segment> segments = {{kDeclaration + prolog + kDocumentOpen}};
  segments.insert(segments.end(), body.begin(), body.end());
  segments.push_back({kDocumentClose});
  return segments;
}

// `target` changes the relationship only; the content types keep naming /word/document.xml.
void add_package_parts(ZipWriter& zip, const std::string& target = "word/document.xml") {
  zip.add("[Content_Types].xml", content_types("/word/document.xml", kDocumentType));
  zip.add("_rels/.rels", package_rels(target));
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // The stream buffers its output, so a full disk may show only at the flush.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// Gives empty text when the file can't be opened.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The search goes on behind the inserted text, so it ends even when `to` contains `from`.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string book_table() { return book_table_titled(kBookTitle); }

void write_document(const std::string& path, const std::vector<Segment>& body,
                    const std::string& prolog) {
  ZipWriter zip(path);
  add_package_parts(zip);
  zip.add_segments("word/document.xml", document_segments(body, prolog));
  zip.close();
}

// `document_xml` becomes the whole part as it is, without a declaration or root element added, so
// it can be malformed.
void write_main_part(const std::string& path, const std::string& document_xml) {
  ZipWriter zip(path);
  add_package_parts(zip);
  zip.add("word/document.xml", document_xml);
  zip.close();
}

// Makes the main part inflate to exactly `inflated_bytes`. The wrapper is measured first and the
// rest is filled with one long text: with an overhead of 2,000 bytes, a request for 1,000,000
// gives 998,000 letters. A request below the overhead gives no filler, and the part is then larger
// than asked.
void write_zip_bomb(const std::string& path, uint64_t inflated_bytes) {
  std::string start = book_table() + "<w:p><w:r><w:t>";
  std::string end = "</w:t></w:r></w:p>";
  uint64_t overhead = segments_size(document_segments({{start}, {end}}, ""));
  uint64_t text = inflated_bytes > overhead ? inflated_bytes - overhead : 0;
  write_document(path, {{start}, {"a", text}, {end}});
}

void write_endless_table(const std::string& path, uint64_t inflated_bytes) {
  std::string start = book_table();
  // Cuts off the closing tag so that the filler rows join the book's own table.
  start.resize(start.size() - std::string("</w:tbl>").size());
  std::string filler = row({"x", "y", "z"});
  // The division rounds down, so the filler alone is less than one row short of `inflated_bytes`;
  // the book table and wrapper come on top.
  write_document(path, {{start}, {filler, inflated_bytes / filler.size()}, {"</w:tbl>"}});
}

// The comment stands before the table, so a reader has to get past all of it to reach the book.
void write_comment_bomb(const std::string& path, uint64_t inflated_bytes) {
  write_document(path, {{"<!--"}, {"a", inflated_bytes}, {"-->"}, {book_table()}});
}

// Each level refers ten times to the one below: lol1 is 10 copies of "lol", lol2 is 100, and lol9
// is 1,000,000,000, about 3 GB of text from a prolog of very few bytes. The title cell holds the
// one reference that sets it off.
void write_entity_bomb(const std::string& path) {
  std::string prolog = "<!DOCTYPE w:document [\n<!ENTITY lol0 \"lol\">\n";
  for (int level = 1; level <= 9; ++level) {
    prolog += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) prolog += "&lol" + std::to_string(level - 1) + ";";
    prolog += "\">\n";
  }
  prolog += "]>\n";
  write_document(path, {{book_table_titled("&lol9;")}}, prolog);
}

void write_external_entity(const std::string& path, const std::string& target) {
  std::string prolog = "<!DOCTYPE w:document [<!ENTITY titok SYSTEM \"file://" + target + "\">]>\n";
  write_document(path, {{book_table_titled("&titok;")}}, prolog);
}

// The harmless counterpart of the entity writers: the title is complete only if the reader expands
// an entity declared in the document itself.
void write_internal_dtd(const std::string& path) {
  std::string prolog = std::string("<!DOCTYPE w:document [<!ENTITY cim \"") + kBookTitle + "\">]>\n";
  write_document(path, {{book_table_titled("&cim;")}}, prolog);
}

// Opening and closing tags repeat equally often, so the XML stays well-formed at any depth.
void write_deep_content_controls(const std::string& path, uint64_t depth) {
  write_document(path, {{"<w:sdt><w:sdtContent>", depth},
                        {book_table()},
                        {"</w:sdtContent></w:sdt>", depth}});
}

// Puts the nesting inside the title's paragraph, around its run, so the code that collects a
// cell's text meets the depth rather than the code that looks for tables. The title cell is
// written by hand because cell() can't wrap its run.
void write_deep_title(const std::string& path, uint64_t depth) {
  std::vector<Segment> body = {
      {table_start() + row(kHeading) + "<w:tr>" + cell("1") + cell("Gárdonyi Géza") +
       "<w:tc><w:p>"},
      {"<w:smartTag w:uri=\"urn:x\" w:element=\"cim\">", depth},
      {std::string("<w:r><w:t>") + kBookTitle + "</w:t></w:r>"},
      {"</w:smartTag>", depth},
      {"</w:p></w:tc>" + cell("Móra") + cell("2005") + "</w:tr>" + row(kDescription) + "</w:tbl>"}};
  write_document(path, body);
}

void write_deep_tables(const std::string& path, uint64_t depth) {
  // The book table is itself the innermost level: depth 3 gives two outer tables around it, while
  // 0 and 1 both give the book table alone.
  uint64_t outer = depth > 0 ? depth - 1 : 0;
  write_document(path, {{table_start() + "<w:tr><w:tc>", outer},
                        {book_table() + "<w:p/>"},
                        {"</w:tc></w:tr></w:tbl>", outer}});
}

// Widens only the book's row and the grid. With 8 cells the grid has 8 columns and the row has its
// 5 book cells and 3 of "x"; below 5 the row keeps its five.
void write_wide_row(const std::string& path, uint64_t cells) {
  std::string start = "<w:tbl><w:tblPr/>";
  std::string book_row_start = row(book_cells(kBookTitle));
  book_row_start.resize(book_row_start.size() - 7);  // without </w:tr>
  uint64_t extra = cells > 5 ? cells - 5 : 0;
  write_document(path, {{start + "<w:tblGrid>"},
                        {"<w:gridCol w:w=\"10\"/>", 5 + extra},
                        {"</w:tblGrid>" + row(kHeading) + book_row_start},
                        {cell("x"), extra},
                        {"</w:tr>" + row(kDescription) + "</w:tbl>"}});
}

// `span` is text rather than a number, so it can hold values that overflow an integer, are
// negative or aren't numeric at all. It is used for the columns skipped around the heading and the
// last row, and for the width of the book row's last cell, where no later cell is shifted by it.
void write_huge_span(const std::string& path, const std::string& span) {
  std::string skip = "<w:trPr><w:gridBefore w:val=\"" + span + "\"/><w:gridAfter w:val=\"" +
                     span + "\"/></w:trPr>";
  std::string spanned = "<w:tcPr><w:gridSpan w:val=\"" + span + "\"/></w:tcPr>";
  std::string book_row = "<w:tr>" + cell("1") + cell("Gárdonyi Géza") + cell(kBookTitle) +
                         cell("Móra") + cell("2005", spanned) + "</w:tr>";
  write_document(path, {{table_start() + row(kHeading, skip) + book_row + row(kDescription) +
                         row({"a", "b", "c"}, skip) + "</w:tbl>"}});
}

// Replaces one cell's text with `bytes` letters. Row 1, cell 2 is the title: "1" and the author go
// into `before`, the publisher and edition into `after`. `cell_index` must lie within the chosen
// row, which has five cells in rows 0 and 1 but three in row 2. A `row_index` outside 0 to 2
// leaves the table ordinary.
void write_huge_cell(const std::string& path, uint64_t bytes, int row_index, int cell_index) {
  std::vector<std::vector<std::string>> rows = {kHeading, book_cells(kBookTitle), kDescription};
  size_t huge = static_cast<size_t>(cell_index);
  std::vector<Segment> body = {{table_start()}};
  for (int r = 0; r < 3; ++r) {
    if (r != row_index) {
      body.push_back({row(rows[r])});
      continue;
    }
    std::string before = "<w:tr>", after;
    for (size_t c = 0; c < huge; ++c) before += cell(rows[r][c]);
    for (size_t c = huge + 1; c < rows[r].size(); ++c) after += cell(rows[r][c]);
    body.push_back({before + "<w:tc><w:p><w:r><w:t>"});
    body.push_back({"a", bytes});
    body.push_back({"</w:t></w:r></w:p></w:tc>" + after + "</w:tr>"});
  }
  body.push_back({"</w:tbl>"});
  write_document(path, body);
}

void write_zip64(const std::string& path) {
  ZipWriter zip(path);
  add_package_parts(zip);
  zip.add_segments("word/document.xml", document_segments({{book_table()}}, ""));
  // The classic zip end record counts entries in 16 bits. These 65,546 empty parts and the three
  // real ones exceed that, which forces the zip64 records.
  for (int i = 0; i < 65536 + 10; ++i) zip.add("customXml/item" + std::to_string(i) + ".xml", "");
  zip.close();
}

void write_duplicate_main_part(const std::string& path) {
  // libzip refuses two entries of one name, so the second gets a name of the same length that
  // is patched afterwards; names are not covered by any checksum.
  ZipWriter zip(path);
  add_package_parts(zip);
  zip.add_segments("word/document.xml", document_segments({{book_table()}}, ""));
  // The different title tells a test which of the two entries was read.
  zip.add_segments("word/documenX.xml",
                   document_segments({{book_table_titled("Második könyv")}}, ""));
  zip.close();
  // The archive must be closed first, as the file is complete only then. The name stands in both
  // the local header and the central directory, so every occurrence is replaced; the equal length
  // keeps the stored offsets right.
  std::string bytes = read_file(path);
  replace_all(bytes, "word/documenX.xml", "word/document.xml");
  write_file(path, bytes);
}

// The main part is ordinary and the odd names belong to extra entries, so the book can be read
// without touching them.
void write_unsafe_entry_names(const std::string& path) {
  ZipWriter zip(path);
  add_package_parts(zip);
  zip.add_segments("word/document.xml", document_segments({{book_table()}}, ""));
  zip.add("/etc/pelkor-probe", "abszolút");
  zip.add("../../pelkor-probe", "kifelé");
  zip.add("word/../../../pelkor-probe", "kifelé");
  zip.close();
}

// The relationship target and the entry name are the same string, so a lookup by the raw name
// finds the part, while a reader that resolves the path climbs above the package root.
void write_main_part_outside(const std::string& path) {
  const std::string outside = "../../../../etc/pelkor/document.xml";
  ZipWriter zip(path);
  add_package_parts(zip, outside);
  zip.add_segments(outside, document_segments({{book_table()}}, ""));
  zip.close();
}

void write_encrypted(const std::string& path) {
  // The explicit length is needed because the bytes contain zeros, at which a plain C string would
  // end. The same holds for the prefix of the package below.
  std::string info = std::string("\x04\x00\x04\x00\x40\x00\x00\x00", 8) + kDeclaration +
                     "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\">"
                     "<keyData saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" "
                     "cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" "
                     "hashAlgorithm=\"SHA512\" saltValue=\"AAAAAAAAAAAAAAAAAAAAAA==\"/>"
                     "</encryption>";
  std::string package = std::string("\x00\x20\x00\x00\x00\x00\x00\x00", 8);
  // A fixed pattern instead of random bytes, so each run writes the same file. It starts 7, 138,
  // 13 and goes through all 256 byte values before it repeats, as 131 is odd.
  for (int i = 0; i < 8192; ++i) package += static_cast<char>((i * 131 + 7) & 0xFF);
  write_file(path, compound_file({{"EncryptionInfo", info}, {"EncryptedPackage", package}}));
}

void write_word97(const std::string& path) {
  // The file information block starts with the Word magic number 0xA5EC and nFib; its flags at
  // 0x0A are clear (no password). The rest of the block is missing: Word could not open it.
  std::string word_document = std::string("\xEC\xA5\xC1\x00", 4) + std::string(28, '\0') +
                              "Egri csillagok";
  write_file(path, compound_file({{"WordDocument", word_document}, {"1Table", "tabla"}}));
}

void write_png(const std::string& path) {
  // Built with an explicit length of 45, since the data contains zero bytes.
  write_file(path, std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x00\x01\x00\x00\x00"
                               "\x01\x08\x02\x00\x00\x00\x90\x77\x53\xDE\x00\x00\x00\x00IEND\xAE"
                               "\x42\x60\x82",
                               45));
}

void write_pdf(const std::string& path) {
  write_file(path,
             "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n"
             "<< /Type /Pages /Kids [] /Count 0 >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n");
}

// A valid zip with neither content types nor relationships, so being a zip isn't enough to pass
// for a Word document.
void write_plain_zip(const std::string& path) {
  ZipWriter zip(path);
  zip.add("olvass_el.txt", "Ez egy egyszerű zip, nem Word dokumentum.");
  zip.close();
}

void write_odt(const std::string& path) { write_odt_document(path, {{odt_book_table()}}); }

// Has the same package layout as a Word file, so only the content type and the main part tell them
// apart. add_package_parts can't be used, as it would declare a Word main part.
void write_xlsx(const std::string& path) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  ZipWriter zip(path);
  zip.add("[Content_Types].xml",
          content_types("/xl/workbook.xml",
                        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"));
  zip.add("_rels/.rels", package_rels("xl/workbook.xml"));
  zip.add("xl/workbook.xml", std::string(kDeclaration) + "<workbook xmlns=\"" + main +
                                 "\"><sheets/></workbook>");
  zip.close();
}

}  // namespace hostile
