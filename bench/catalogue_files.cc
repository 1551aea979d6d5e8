/*
 * Writes a list of books as a Word document and a list of names as a folder of files with equal
 * content. For the document, two fixed parts go to write_package as whole texts, while the main
 * part is produced by a callback that writes one table after another to a stream. DocumentWriter
 * builds each table from rows, cells and paragraphs, and the markup choice takes effect only in
 * its paragraphs.
 */
#include "catalogue_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "package_file.h"

namespace {

const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

// Leads a reader from the package to its main part; the Target must stay equal to the part name
// that write_catalogue_docx passes on.
const char kPackageRelationships[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// Leaves w:document and w:body open for the tables; kDocumentEnd closes them. The w14 prefix must
// be declared here because mc:Ignorable names it.
const char kDocumentStart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" mc:Ignorable=\"w14\">"
    "<w:body>";

// The section properties have to be the last element of the body, so they are written after all
// tables.
const char kDocumentEnd[] =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
    "<w:pgMar w:top=\"1417\" w:right=\"1417\" w:bottom=\"1417\" w:left=\"1417\" w:header=\"708\" "
    "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";

// The widths add up to 9072, which is the page width less both margins (11906 - 2 * 1417) and the
// width of the description cell.
const int kColumnWidths[] = {800, 2000, 3000, 1700, 1572};
const char* const kHeadings[] = {"Sorszám", "Szerző", "Cím", "Kiadó", "Kiadás"};

// Enough for text between tags, where it is used; quotes are not escaped, so the result does not
// fit into an attribute. Going byte by byte is fine for UTF-8, whose multi-byte characters contain
// no ASCII bytes.
std::string escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += c;
    }
  }
  return out;
}

// An eight-digit revision id, as Word stamps on paragraphs and rows.
std::string rsid(size_t seed) {
  // Two zeros, six hexadecimal digits and the closing null.
  char text[9];
  // The mask keeps 24 bits, so that six digits always suffice: seed 1 gives "003779B1". As the
  // multiplier is odd, seeds below 2^24 all get different ids.
  std::snprintf(text, sizeof text, "00%06zX", (seed * 2654435761u) & 0xFFFFFF);
  return text;
}

// Holds the stream by reference, so the stream must outlive it. The private helpers stamp
// `revision_` on what they write, and table() sets it before calling them.
class DocumentWriter {
 public:
  DocumentWriter(std::ostream& out, Markup markup) : out_(out), markup_(markup) {}

  void table(const CatalogueBook& book, size_t number, size_t extra_rows) {
    // Derived from the table's number alone, so the same books give the same ids on each run.
    revision_ = rsid(number);
    out_ << "<w:tbl><w:tblPr><w:tblStyle w:val=\"Rcsostblzat\"/><w:tblW w:w=\"0\" "
            "w:type=\"auto\"/><w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" "
            "w:firstColumn=\"1\" w:lastColumn=\"0\" w:noHBand=\"0\" w:noVBand=\"1\"/>"
            "</w:tblPr><w:tblGrid>";
    for (int width : kColumnWidths) out_ << "<w:gridCol w:w=\"" << width << "\"/>";
    out_ << "</w:tblGrid>";

    row_start();
    for (size_t column = 0; column < 5; ++column) cell(column, {kHeadings[column]}, true);
    out_ << "</w:tr>";

    row_start();
    cell(0, {std::to_string(number) + "."}, false);
    cell(1, {book.author}, false);
    cell(2, {book.title}, false);
    cell(3, {book.publisher}, false);
    cell(4, {book.edition}, false);
    out_ << "</w:tr>";

    row_start();
    // One cell in place of five: the span must equal the number of grid columns, or the row would
    // not fill the table.
    out_ << "<w:tc><w:tcPr><w:tcW w:w=\"9072\" w:type=\"dxa\"/><w:gridSpan w:val=\"5\"/></w:tcPr>";
    paragraph(book.description, false);
    paragraph("ISBN: " + book.isbn, false);
    out_ << "</w:tc></w:tr>";
    for (size_t row = 0; row < extra_rows; ++row) {
      row_start();
      // Numbered from 1 again, independent of the book's number: two extra rows are "1." and "2.".
      cell(0, {std::to_string(row + 1) + "."}, false);
      for (size_t column = 1; column < 5; ++column) cell(column, {"további sor"}, false);
      out_ << "</w:tr>";
    }
    out_ << "</w:tbl>";
    // Word keeps a paragraph between two tables, or it would join them into one.
    out_ << "<w:p w:rsidR=\"" << revision_ << "\" w:rsidRDefault=\"" << revision_ << "\"/>";
  }

 private:
  void row_start() {
    out_ << "<w:tr w:rsidR=\"" << revision_ << "\" w:rsidTr=\"" << revision_ << "\">";
  }

  // `column` indexes kColumnWidths and must be below 5. `paragraphs` must not be empty, since a
  // table cell needs at least one paragraph.
  void cell(size_t column, const std::vector<std::string>& paragraphs, bool bold) {
    out_ << "<w:tc><w:tcPr><w:tcW w:w=\"" << kColumnWidths[column] << "\" w:type=\"dxa\"/></w:tcPr>";
    for (const std::string& text : paragraphs) paragraph(text, bold);
    out_ << "</w:tc>";
  }

  void paragraph(const std::string& text, bool bold) {
    if (markup_ == Markup::kPlain) {
      out_ << "<w:p w:rsidR=\"" << revision_ << "\" w:rsidRDefault=\"" << revision_ << "\">";
      // An empty text still gives a paragraph, only without a run, so the cell around it stays
      // valid.
      if (!text.empty()) {
        out_ << "<w:r>" << (bold ? "<w:rPr><w:b/></w:rPr>" : "")
             << "<w:t xml:space=\"preserve\">" << escaped(text) << "</w:t></w:r>";
      }
      out_ << "</w:p>";
      return;
    }
    // The formatting is repeated in each paragraph and again in its run, which is what makes this
    // form so much larger than the plain one.
    out_ << "<w:p w:rsidR=\"" << revision_ << "\" w:rsidRDefault=\"" << revision_
         << "\"><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
            "<w:rPr><w:lang w:val=\"hu-HU\"/></w:rPr></w:pPr>";
    if (!text.empty()) {
      out_ << "<w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
              "w:cs=\"Times New Roman\"/>"
           << (bold ? "<w:b/><w:bCs/>" : "")
           << "<w:sz w:val=\"24\"/><w:lang w:val=\"hu-HU\"/></w:rPr><w:t xml:space=\"preserve\">"
           << escaped(text) << "</w:t></w:r>";
    }
    out_ << "</w:p>";
  }

  std::ostream& out_;
  const Markup markup_;
  std::string revision_;
};

}  // namespace

void write_catalogue_docx(const std::vector<CatalogueBook>& books, const std::string& path,
                          Markup markup, size_t first_table_extra_rows) {
  write_package(path,
                {{"[Content_Types].xml", kContentTypes}, {"_rels/.rels", kPackageRelationships}},
                "word/document.xml", [&](std::ostream& part) {
                  part << kDocumentStart;
                  // One writer serves all tables, as each table sets its own revision id.
                  DocumentWriter writer(part, markup);
                  for (size_t i = 0; i < books.size(); ++i) {
                    // Numbers shown start at 1, indices at 0; only the table at index 0 gets the
                    // extra rows.
                    writer.table(books[i], i + 1, i == 0 ? first_table_extra_rows : 0);
                  }
                  part << kDocumentEnd;
                });
}

void write_cover_folder(const std::vector<std::string>& names, const std::string& folder,
                        const std::string& content) {
  std::filesystem::create_directories(folder);
  // create_directories accepts a folder that is already there, so its emptiness is checked apart:
  // older files would mix with the new ones.
  if (!std::filesystem::is_empty(folder)) throw std::runtime_error(folder + " is not empty");
  for (const std::string& name : names) {
    std::string path = folder + "/" + name;
    // O_EXCL makes a name that occurs twice an error instead of letting the second file overwrite
    // the first.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    // A short write counts as a failure too; empty content writes 0 of 0 bytes and passes. The
    // result is kept so that the descriptor is closed before the throw.
    bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ::close(fd);
    // Files made so far stay in the folder, so another run on it stops at the check for emptiness.
    if (!written) throw std::runtime_error("cannot write " + path);
  }
}
