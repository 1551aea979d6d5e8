/*
 * Writes the catalogue as an OpenDocument text. The callback of write_package puts out
 * kContentStart, one table per book and kContentEnd; ContentWriter makes each table from rows of
 * cells, and every text from a book goes through paragraph and on to odf_text, which escapes it.
 * The writer only appends to the stream, so the order of its calls is the order in the document.
 */
#include "catalogue_files.h"

#include <ostream>

#include "package_file.h"

// The catalogue as LibreOffice Writer saves it: a package whose first entry is the stored
// mimetype, a manifest, and content.xml with automatic styles and one table per book.

namespace {

const char kMimetype[] = "application/vnd.oasis.opendocument.text";

// The path content.xml must match the entry name given to write_package, and the type of the root
// entry must match kMimetype.
const char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.3\">"
    "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
    "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
    "</manifest:manifest>";

// Leaves the body and text elements open for the tables; kContentEnd closes them. The format wants
// the automatic styles before the body.
const char kContentStart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "office:version=\"1.3\"><office:automatic-styles>"
    "<style:style style:name=\"Table1\" style:family=\"table\"><style:table-properties "
    "style:width=\"16.002cm\" table:align=\"margins\"/></style:style>"
    "<style:style style:name=\"Table1.A1\" style:family=\"table-cell\"><style:table-cell-properties "
    "fo:padding=\"0.097cm\" fo:border=\"0.5pt solid #000000\"/></style:style>"
    "<style:style style:name=\"P1\" style:family=\"paragraph\" style:parent-style-name=\"Table_20_"
    "Contents\"><style:paragraph-properties fo:margin-top=\"0cm\" fo:margin-bottom=\"0cm\"/>"
    "<style:text-properties style:font-name=\"Times New Roman\" fo:font-size=\"12pt\" "
    "fo:language=\"hu\" fo:country=\"HU\"/></style:style>"
    "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties "
    "fo:font-weight=\"bold\"/></style:style>"
    "</office:automatic-styles><office:body><office:text>"
    "<text:sequence-decls><text:sequence-decl text:display-outline-level=\"0\" "
    "text:name=\"Table\"/></text:sequence-decls>";

const char kContentEnd[] = "</office:text></office:body></office:document-content>";

// In the order of the book row's cells. The repeated column, the span and the covered cells in
// table all count on five.
const char* const kHeadings[] = {"Sorszám", "Szerző", "Cím", "Kiadó", "Kiadás"};

// Text as OpenDocument keeps it: runs of spaces after the first, and spaces at the start, become
// text:s, since a reader folds white space in the file's text.
std::string odf_text(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Spaces are only counted when read and written once the next other character arrives, because
  // their form depends on the length of the run.
  size_t spaces = 0;
  auto flush_spaces = [&](bool at_start) {
    if (spaces == 0) return;
    // One plain space survives the folding inside a text, but none at its start. In "a   b" one of
    // the 3 stays a space and text:s gets a count of 2; in "  a" both go into text:s.
    size_t literal = at_start ? 0 : 1;
    if (literal) out += ' ';
    if (spaces > literal) {
      out += "<text:s";
      // Without text:c the element stands for one space, so a count is written from two up.
      if (spaces - literal > 1) out += " text:c=\"" + std::to_string(spaces - literal) + "\"";
      out += "/>";
    }
    spaces = 0;
  };
  for (char c : text) {
    if (c == ' ') {
      ++spaces;
      continue;
    }
    // Must come before the character is added, to keep the order. Here out is empty only if
    // nothing but spaces has been read, which is what the start means.
    flush_spaces(out.empty());
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      // A raw tab or line feed would be folded like a space, so each becomes an element.
      case '\t': out += "<text:tab/>"; break;
      case '\n': out += "<text:line-break/>"; break;
      default: out += c;
    }
  }
  // Trailing spaces are folded away too, so all of them go into text:s.
  if (spaces > 0) {
    out += "<text:s";
    if (spaces > 1) out += " text:c=\"" + std::to_string(spaces) + "\"";
    out += "/>";
  }
  return out;
}

class ContentWriter {
 public:
  ContentWriter(std::ostream& out, Markup markup) : out_(out), markup_(markup) {}

  void table(const CatalogueBook& book, size_t number) {
    // The number gives each table a name of its own, while the style Table1 is shared by them all.
    std::string name = "Table" + std::to_string(number);
    out_ << "<table:table table:name=\"" << name << "\" table:style-name=\"Table1\">"
         << "<table:table-column table:style-name=\"Table1.A\" table:number-columns-repeated=\"5\"/>";
    out_ << "<table:table-row>";
    for (const char* heading : kHeadings) cell(heading, true);
    out_ << "</table:table-row><table:table-row>";
    cell(std::to_string(number) + ".", false);
    cell(book.author, false);
    cell(book.title, false);
    cell(book.publisher, false);
    cell(book.edition, false);
    out_ << "</table:table-row><table:table-row>"
         << "<table:table-cell table:style-name=\"Table1.A1\" table:number-columns-spanned=\"5\" "
            "office:value-type=\"string\">";
    paragraph(book.description, false);
    paragraph("ISBN: " + book.isbn, false);
    // The spanning cell and four covered ones account for the five columns of the row.
    out_ << "</table:table-cell><table:covered-table-cell/><table:covered-table-cell/>"
            "<table:covered-table-cell/><table:covered-table-cell/></table:table-row></table:table>";
    // Writer keeps a paragraph between two tables, or they would touch.
    out_ << "<text:p text:style-name=\"Standard\"/>";
  }

 private:
  void cell(const std::string& text, bool bold) {
    out_ << "<table:table-cell table:style-name=\"Table1.A1\" office:value-type=\"string\">";
    paragraph(text, bold);
    out_ << "</table:table-cell>";
  }

  // Formatted text uses P1, whose parent is the style that plain text names directly. Empty text
  // still gives a paragraph.
  void paragraph(const std::string& text, bool bold) {
    if (markup_ == Markup::kPlain) {
      out_ << "<text:p text:style-name=\"Table_20_Contents\">" << odf_text(text) << "</text:p>";
      return;
    }
    out_ << "<text:p text:style-name=\"P1\">";
    if (bold) {
      out_ << "<text:span text:style-name=\"T1\">" << odf_text(text) << "</text:span>";
    } else {
      out_ << odf_text(text);
    }
    out_ << "</text:p>";
  }

  std::ostream& out_;
  const Markup markup_;
};

}  // namespace

void write_catalogue_odt(const std::vector<CatalogueBook>& books, const std::string& path,
                         Markup markup) {
  // The mimetype comes first and uncompressed, so that it can be read at a fixed offset.
  write_package(path, {{"mimetype", kMimetype, true}, {"META-INF/manifest.xml", kManifest}},
                "content.xml", [&](std::ostream& part) {
                  part << kContentStart;
                  ContentWriter writer(part, markup);
                  for (size_t i = 0; i < books.size(); ++i) writer.table(books[i], i + 1);
                  part << kContentEnd;
                });
}
