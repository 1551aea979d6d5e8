/*
 * Builds OpenDocument texts from strings, as zipped packages or flat XML files. Table texts go
 * through cells, rows and tables into a body, which odt_content_xml or fodt_xml wraps in a
 * document root. For a package, OdtPackage::with_body gathers the parts under their entry names,
 * add and remove change them, and write puts them on disk. Plain text is escaped in
 * paragraph_content; parameters that hold XML or attributes are pasted in as given.
 */
#include "testing/odt_builder.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char kNamespaces[] =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
    "xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\" office:version=\"1.3\"";

// The text of a paragraph: markup escaped, spaces and tabs as elements.
std::string paragraph_content(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      // Readers collapse runs of white space in text, so each space becomes an element of its own:
      // two spaces give two text:s. Quotes are left alone, so the result fits element content, not
      // attribute values.
      case ' ': out += "<text:s/>"; break;
      case '\t': out += "<text:tab/>"; break;
      default: out += c;
    }
  }
  return out;
}

// Each line of `text` becomes a paragraph: "a\n\nb" gives three, the middle one empty. A text
// without a line break, even an empty one, gives exactly one, so the cell is never without a
// paragraph.
std::string cell_paragraphs(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    out += odt_paragraph_xml(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

std::string body_of_tables(const std::vector<TableTexts>& tables) {
  std::string body;
  // The empty paragraph keeps neighbouring tables apart.
  for (const TableTexts& table : tables) body += odt_table_xml(table) + "<text:p/>";
  return body;
}

}  // namespace

std::string odt_paragraph_xml(const std::string& text) {
  return "<text:p text:style-name=\"Standard\">" + paragraph_content(text) + "</text:p>";
}

// `content` is XML already, unlike the text that odt_text_cell_xml escapes; `attributes` needs no
// leading space.
std::string odt_cell_xml(const std::string& content, const std::string& attributes) {
  return "<table:table-cell office:value-type=\"string\"" +
         (attributes.empty() ? "" : " " + attributes) + ">" + content + "</table:table-cell>";
}

std::string odt_text_cell_xml(const std::string& text, const std::string& attributes) {
  return odt_cell_xml(cell_paragraphs(text), attributes);
}

std::string odt_row_xml(const std::string& cells, const std::string& attributes) {
  return "<table:table-row" + (attributes.empty() ? "" : " " + attributes) + ">" + cells +
         "</table:table-row>";
}

std::string odt_raw_table_xml(const std::string& rows) {
  return "<table:table table:name=\"Táblázat\"><table:table-column/>" + rows + "</table:table>";
}

std::string odt_table_xml(const TableTexts& table) {
  size_t columns = 0;
  // The widest row sets the column count: rows of 3 and 2 cells declare 3, and the shorter row
  // gets no filler cell. A table without cells still declares 1, as a repeat count must be
  // positive.
  for (const RowTexts& row : table) columns = std::max(columns, row.size());
  std::string out = "<table:table table:name=\"Táblázat\"><table:table-column "
                    "table:number-columns-repeated=\"" +
                    std::to_string(std::max<size_t>(columns, 1)) + "\"/>";
  for (const RowTexts& row : table) {
    std::string cells;
    for (const std::string& cell : row) cells += odt_text_cell_xml(cell);
    out += odt_row_xml(cells);
  }
  return out + "</table:table>";
}

std::string odt_content_xml(const std::string& body_xml, const std::string& automatic_styles) {
  return std::string(kDeclaration) + "<office:document-content " + kNamespaces +
         "><office:automatic-styles>" + automatic_styles +
         "</office:automatic-styles><office:body><office:text>" + body_xml +
         "</office:text></office:body></office:document-content>";
}

std::string fodt_xml(const std::string& body_xml, const std::string& media_type,
                     const OdtStyles& styles) {
  // A flat file has no mimetype entry and no styles.xml, so the root carries the media type and
  // both kinds of styles.
  return std::string(kDeclaration) + "<office:document " + kNamespaces + " office:mimetype=\"" +
         media_type + "\"><office:styles>" + styles.common + "</office:styles><office:automatic-styles>" +
         styles.automatic + "</office:automatic-styles><office:master-styles/><office:body>"
         "<office:text>" + body_xml + "</office:text></office:body></office:document>";
}

std::string odt_manifest(const std::string& media_type, bool encrypted) {
  // Only the manifest says that content.xml is encrypted; the content itself is not touched here.
  std::string encryption =
      encrypted ? "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\" "
                  "manifest:checksum=\"AAAA\"><manifest:algorithm "
                  "manifest:algorithm-name=\"Blowfish CFB\" "
                  "manifest:initialisation-vector=\"AAAA\"/></manifest:encryption-data>"
                : "";
  return std::string(kDeclaration) +
         "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
         " manifest:version=\"1.3\">"
         "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" + media_type +
         "\"/><manifest:file-entry manifest:full-path=\"content.xml\" "
         "manifest:media-type=\"text/xml\">" + encryption + "</manifest:file-entry>"
         "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
         "</manifest:manifest>";
}

OdtPackage OdtPackage::with_body(const std::string& body_xml, const std::string& media_type,
                                 const OdtStyles& styles) {
  // Automatic styles go into content.xml and common ones into styles.xml, while the media type
  // stands in both the mimetype entry and the manifest.
  OdtPackage package;
  package.add("mimetype", media_type);
  package.add("META-INF/manifest.xml", odt_manifest(media_type));
  package.add("content.xml", odt_content_xml(body_xml, styles.automatic));
  package.add("styles.xml", std::string(kDeclaration) + "<office:document-styles " + kNamespaces +
                                "><office:styles>" + styles.common +
                                "</office:styles></office:document-styles>");
  return package;
}

OdtPackage& OdtPackage::add(const std::string& name, const std::string& content) {
  entries_[name] = content;
  return *this;
}

OdtPackage& OdtPackage::remove(const std::string& name) {
  entries_.erase(name);
  return *this;
}

std::string OdtPackage::write(const std::string& path) const {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open failed for " + path);
  // OpenDocument wants mimetype as the first entry, stored uncompressed, so that the type can be
  // read at a fixed place in the file. The partition moves it to the front and keeps the others in
  // their order.
  std::vector<const std::pair<const std::string, std::string>*> order;
  for (const auto& entry : entries_) order.push_back(&entry);
  std::stable_partition(order.begin(), order.end(),
                        [](const auto* entry) { return entry->first == "mimetype"; });
  for (const auto* entry : order) {
    // The last argument, 0, leaves the buffer ours: libzip keeps a pointer and reads the bytes in
    // zip_close, so entries_ must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, entry->second.data(), entry->second.size(), 0);
    zip_int64_t index = source == nullptr ? -1
                                          : zip_file_add(archive, entry->first.c_str(), source,
                                                         ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // A source belongs to the archive only once zip_file_add succeeds, so on failure it is freed
    // here, and the archive is discarded without writing.
    if (index < 0) {
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("zip_file_add failed for " + entry->first);
    }
    if (entry->first == "mimetype")
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // The entries are written out here, so a full disk may show only now. A failed zip_close leaves
  // the archive open, hence the discard.
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("zip_close failed for " + path);
  }
  return path;
}

std::string write_odt(const std::string& path, const std::vector<TableTexts>& tables) {
  return write_odt_with_body(path, body_of_tables(tables));
}

std::string write_odt_with_body(const std::string& path, const std::string& body_xml) {
  return OdtPackage::with_body(body_xml).write(path);
}

std::string write_fodt(const std::string& path, const std::vector<TableTexts>& tables) {
  return write_fodt_with_body(path, body_of_tables(tables));
}

std::string write_fodt_with_body(const std::string& path, const std::string& body_xml) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << fodt_xml(body_xml);
  // A failed open or write leaves the stream in a failed state, so this one check after the flush
  // catches both.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
  return path;
}
