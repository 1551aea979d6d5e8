/*
 * Writes OpenDocument files that strain a reader: huge, deeply nested, full of repeats, laden with
 * entities or encrypted. The writers with a text body describe it as segments, each a text with a
 * repeat count. document_segments sets these between the two halves of an empty document from
 * odt_builder.cc, and write_package or write_flat streams the result to disk, so a repeated text
 * is held in memory only once.
 */
#include "testing/hostile_odt.h"

#include <fstream>
#include <stdexcept>

#include "testing/hostile_docx.h"
#include "testing/odt_builder.h"

namespace hostile {
namespace {

// Must equal, byte for byte, the declaration that odt_builder.cc starts its XML with: its length
// is the place where document_segments inserts the prolog.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char kTextType[] = "application/vnd.oasis.opendocument.text";

// content.xml (or the flat file) split around its office:text.
std::vector<Segment> document_segments(const std::string& whole, const std::vector<Segment>& body,
                                       const std::string& prolog) {
  // `whole` must contain both tags, the opening one without attributes; the callers pass a
  // document with an empty body, so the cut falls between the two.
  const std::string marker = "<office:text>";
  size_t at = whole.find(marker) + marker.size();
  size_t end = whole.find("</office:text>");
  std::string head = whole.substr(0, at);
  head.insert(std::string(kDeclaration).size(), prolog);
  std::vector<Segment> segments = {{head}};
  segments.insert(segments.end(), body.begin(), body.end());
  segments.push_back({whole.substr(end)});
  return segments;
}

// `text` is not escaped: "&lol9;" stays an entity reference and a text:s element stays an element.
// A literal ampersand or angle bracket has to be escaped by the caller.
std::string cell(const std::string& text, const std::string& attributes = "") {
  return odt_cell_xml("<text:p>" + text + "</text:p>", attributes);
}

std::string row(const std::vector<std::string>& cells, const std::string& attributes = "") {
  std::string xml;
  for (const std::string& text : cells) xml += cell(text);
  return odt_row_xml(xml, attributes);
}

const std::vector<std::string> kHeading = {"#", "Szerző", "Cím", "Kiadó", "Kiadás"};
const std::vector<std::string> kDescription = {"Leírás", "Regény a török időkből.",
                                               std::string("ISBN: ") + kBookIsbn};
const std::vector<std::string> kBookCells = {"1", "Gárdonyi Géza", kBookTitle, "Móra", "2005"};

const char kTableStart[] =
    "<table:table table:name=\"Könyv\"><table:table-column table:number-columns-repeated=\"5\"/>";

std::string book_table_titled(const std::string& title) {
  std::vector<std::string> book = kBookCells;
  book[2] = title;
  return kTableStart + row(kHeading) + row(book) + row(kDescription) + "</table:table>";
}

void write_package(const std::string& path, const std::string& media_type,
                   const std::string& manifest, const std::vector<Segment>& content) {
  ZipWriter zip(path);
  zip.add("mimetype", media_type);
  zip.add("META-INF/manifest.xml", manifest);
  zip.add_segments("content.xml", content);
  zip.close();
}

void write_flat(const std::string& path, const std::vector<Segment>& segments) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const Segment& segment : segments)
    for (uint64_t i = 0; i < segment.times; ++i) out << segment.text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string entity_bomb_prolog() {
  std::string prolog = "<!DOCTYPE office:document [\n<!ENTITY lol0 \"lol\">\n";
  // Each level refers ten times to the one before: lol1 is "lol" 10 times, 30 bytes, and lol9 is
  // "lol" 10^9 times, about 3 GB, from a prolog of under a kilobyte.
  for (int level = 1; level <= 9; ++level) {
    prolog += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) prolog += "&lol" + std::to_string(level - 1) + ";";
    prolog += "\">\n";
  }
  return prolog + "]>\n";
}

}  // namespace

std::string odt_book_table() { return book_table_titled(kBookTitle); }

void write_odt_document(const std::string& path, const std::vector<Segment>& body,
                        const std::string& prolog) {
  write_package(path, kTextType, odt_manifest(kTextType),
                document_segments(odt_content_xml(""), body, prolog));
}

void write_odt_content(const std::string& path, const std::string& content_xml) {
  write_package(path, kTextType, odt_manifest(kTextType), {{content_xml}});
}

void write_fodt_document(const std::string& path, const std::vector<Segment>& body,
                         const std::string& prolog) {
  write_flat(path, document_segments(fodt_xml(""), body, prolog));
}

void write_odt_zip_bomb(const std::string& path, uint64_t inflated_bytes) {
  // The run of letters alone has `inflated_bytes` bytes; the markup and the book table come on
  // top.
  write_odt_document(path, {{odt_book_table() + "<text:p>"}, {"a", inflated_bytes},
                            {"</text:p>"}});
}

void write_odt_entity_bomb(const std::string& path) {
  write_odt_document(path, {{book_table_titled("&lol9;")}}, entity_bomb_prolog());
}

void write_fodt_entity_bomb(const std::string& path) {
  write_fodt_document(path, {{book_table_titled("&lol9;")}}, entity_bomb_prolog());
}

void write_odt_deep_sections(const std::string& path, uint64_t depth) {
  write_odt_document(path, {{"<text:section text:name=\"s\">", depth},
                            {odt_book_table()},
                            {"</text:section>", depth}});
}

void write_odt_deep_tables(const std::string& path, uint64_t depth) {
  // With `depth` 3 there are three one-cell tables inside each other, and the book table is the
  // fourth, in the innermost cell.
  const std::string open = std::string(kTableStart) + "<table:table-row><table:table-cell>";
  const std::string close = "</table:table-cell></table:table-row></table:table>";
  write_odt_document(path, {{open, depth}, {odt_book_table()}, {close, depth}});
}

void write_odt_deep_title(const std::string& path, uint64_t depth) {
  std::vector<std::string> book = kBookCells;
  // The row is put together by hand because the spans have to be segments of their own. Cells 0
  // and 1 go before the title, 3 and 4 after it.
  std::string before;
  for (size_t i = 0; i < 2; ++i) before += cell(book[i]);
  std::string after;
  for (size_t i = 3; i < book.size(); ++i) after += cell(book[i]);
  write_odt_document(
      path, {{kTableStart + row(kHeading) + "<table:table-row>" + before +
              "<table:table-cell><text:p>"},
             {"<text:span>", depth},
             {kBookTitle},
             {"</text:span>", depth},
             {"</text:p></table:table-cell>" + after + "</table:table-row>" + row(kDescription) +
              "</table:table>"}});
}

void write_odt_huge_counts(const std::string& path, const std::string& count) {
  std::string book;
  for (const std::string& text : kBookCells) book += cell(text);
  // `count` goes in unchecked, so a negative, overflowing or non-numeric value reaches the reader
  // as given. The spanning cell holds an empty paragraph, while the repeated cell at the end has
  // no content at all.
  book += cell("", "table:number-columns-spanned=\"" + count + "\"");
  book += "<table:covered-table-cell table:number-columns-repeated=\"" + count + "\"/>";
  book += odt_cell_xml("", "table:number-columns-repeated=\"" + count + "\"");
  write_odt_document(path, {{kTableStart + row(kHeading) + odt_row_xml(book) + row(kDescription) +
                             row({"", "", ""}, "table:number-rows-repeated=\"" + count + "\"") +
                             "</table:table>"}});
}

void write_odt_repeat_bomb(const std::string& path, uint64_t rows, const std::string& count) {
  std::string start = odt_book_table();
  // Cuts off the closing tag so that the filler rows become further rows of the book table; the
  // tag is written again after them.
  start.resize(start.size() - std::string("</table:table>").size());
  // With `count` "1000" one filler row stands for 1,000 rows of 1,001 cells: 1,000 with text and
  // one of 1,000 spaces. Ten filler rows make about ten million cells.
  std::string filler = odt_row_xml(
      cell("szöveg", "table:number-columns-repeated=\"" + count + "\"") +
          cell("<text:s text:c=\"" + count + "\"/>"),
      "table:number-rows-repeated=\"" + count + "\"");
  write_odt_document(path, {{start}, {filler, rows}, {"</table:table>"}});
}

void write_odt_wide_row(const std::string& path, uint64_t cells) {
  std::string book;
  for (const std::string& text : kBookCells) book += cell(text);
  // `cells` 8 adds three cells to the five of the book. Anything below five still gives five, as
  // the check keeps the unsigned subtraction from wrapping round to a huge count.
  uint64_t extra = cells > kBookCells.size() ? cells - kBookCells.size() : 0;
  write_odt_document(path, {{kTableStart + row(kHeading) + "<table:table-row>" + book},
                            {cell("x"), extra},
                            {"</table:table-row>" + row(kDescription) + "</table:table>"}});
}

void write_encrypted_odt(const std::string& path) {
  std::string scrambled;
  // A fixed pattern, the same on each run: 7, 138, 13 and so on. As 131 is odd, it goes through
  // all 256 byte values every 256 bytes, which no XML text can contain.
  for (int i = 0; i < 4096; ++i) scrambled += static_cast<char>((i * 131 + 7) & 0xFF);
  write_package(path, kTextType, odt_manifest(kTextType, true), {{scrambled}});
}

void write_odf_package(const std::string& path, const std::string& media_type) {
  write_package(path, media_type, odt_manifest(media_type),
                {{"<?xml version=\"1.0\"?><office:document-content "
                  "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"/>"}});
}

}  // namespace hostile
