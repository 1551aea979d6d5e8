/*
 * Builds .docx packages for tests from strings. Small functions wrap text or ready XML in
 * WordprocessingML elements, document_xml closes them into a main part, and DocxPackage keeps the
 * parts in a map until write() puts them into a zip with libzip. Text is escaped only where it
 * enters a run; the other pieces are joined as they are, so a test can also build malformed
 * packages. Parts can be changed in memory until write() is called.
 */
#include "testing/docx_builder.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace {

// The list is cut before its closing tag so that with_styles can put the styles entry between the
// two halves.
const char kContentTypesStart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>";
const char kStylesContentType[] =
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>";
const char kContentTypesEnd[] = "</Types>";

// Escapes what element content needs. Quotes stay as they are, so the result does not fit into an
// attribute value.
std::string escape_text(const std::string& text) {
  std::string out;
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

// One paragraph per line; tabs become w:tab between runs of text.
std::string cell_paragraphs(const std::string& text) {
  // "a\tb\n" gives two paragraphs: the first has the run a, a tab run and the run b, the second is
  // empty. An empty text still gives one empty paragraph, which a cell needs, because
  // WordprocessingML wants a paragraph at the end of each w:tc.
  std::string out;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    out += "<w:p>";
    size_t piece_start = 0;
    while (true) {
      size_t tab = line.find('\t', piece_start);
      std::string piece = line.substr(piece_start, tab == std::string::npos ? std::string::npos
                                                                            : tab - piece_start);
      // A tab at either end of the line, or two in a row, leaves an empty piece; it gets no run,
      // only the tabs do.
      if (!piece.empty())
        out += "<w:r><w:t xml:space=\"preserve\">" + escape_text(piece) + "</w:t></w:r>";
      if (tab == std::string::npos) break;
      out += "<w:r><w:tab/></w:r>";
      piece_start = tab + 1;
    }
    out += "</w:p>";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

// Rows may differ in length: the grid follows the longest one, and a shorter row simply has fewer
// w:tc elements, with no empty cells added. For rows of 3 and 2 texts the grid has 3 columns.
std::string table_xml(const TableTexts& table) {
  size_t columns = 0;
  for (const RowTexts& row : table) columns = std::max(columns, row.size());
  std::string out = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>";
  for (size_t i = 0; i < columns; ++i) out += "<w:gridCol w:w=\"2000\"/>";
  out += "</w:tblGrid>";
  for (const RowTexts& row : table) {
    out += "<w:tr>";
    for (const std::string& cell : row)
      out += "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>" + cell_paragraphs(cell) +
             "</w:tc>";
    out += "</w:tr>";
  }
  return out + "</w:tbl>";
}

std::string run_xml(const std::string& text) {
  return "<w:r><w:t xml:space=\"preserve\">" + escape_text(text) + "</w:t></w:r>";
}

std::string paragraph_xml(const std::string& content) { return "<w:p>" + content + "</w:p>"; }

// `content` has to be block-level XML such as paragraph_xml gives; a bare run is not valid
// directly in a cell. The properties stand first because the schema wants w:tcPr before the
// content.
std::string cell_xml(const std::string& content, const std::string& properties) {
  std::string props = properties.empty() ? "" : "<w:tcPr>" + properties + "</w:tcPr>";
  return "<w:tc>" + props + content + "</w:tc>";
}

std::string text_cell_xml(const std::string& text, const std::string& properties) {
  return cell_xml(paragraph_xml(run_xml(text)), properties);
}

// As in cell_xml, empty properties leave out the whole w:trPr element, and given ones come before
// the cells.
std::string row_xml(const std::string& cells, const std::string& properties) {
  std::string props = properties.empty() ? "" : "<w:trPr>" + properties + "</w:trPr>";
  return "<w:tr>" + props + cells + "</w:tr>";
}

// Unlike table_xml it writes no w:tblGrid, so a caller who wants one puts it at the start of
// `rows`.
std::string raw_table_xml(const std::string& rows) {
  return "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>" + rows + "</w:tbl>";
}

// mc:Ignorable names the prefix w14, so that prefix must stay declared here. The w:sectPr comes
// after the body XML because it has to be the last child of w:body.
std::string document_xml(const std::string& body_xml) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
         "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
         "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
         "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
         "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
         "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
         "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
         "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
         "xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "
         "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
         "mc:Ignorable=\"w14\">"
         "<w:body>" +
         body_xml +
         "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";
}

// Both arguments land in attribute values without escaping, so a caller must escape & and quotes
// itself.
std::string package_rels(const std::string& target, const std::string& type) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
         type + "\" Target=\"" + target + "\"/></Relationships>";
}

DocxPackage DocxPackage::with_body(const std::string& body_xml) {
  DocxPackage package;
  package.add("[Content_Types].xml", std::string(kContentTypesStart) + kContentTypesEnd);
  package.add("_rels/.rels", package_rels("word/document.xml"));
  package.add("word/document.xml", document_xml(body_xml));
  return package;
}

// Replaces the content types and the main part's relationships as a whole, so own versions of
// these two parts must be added after this call. The target "styles.xml" is relative to the folder
// of the main part, word/.
DocxPackage& DocxPackage::with_styles(const std::string& styles_content) {
  add("[Content_Types].xml",
      std::string(kContentTypesStart) + kStylesContentType + kContentTypesEnd);
  add("word/_rels/document.xml.rels",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/styles\" Target=\"styles.xml\"/></Relationships>");
  return add("word/styles.xml", styles_xml(styles_content));
}

// The last call for a name wins, which lets a test start from with_body and then swap one part for
// a broken one.
DocxPackage& DocxPackage::add(const std::string& name, const std::string& content) {
  parts_[name] = content;
  return *this;
}

// The form is kept apart from the content and looked up by name in write(). It may therefore be
// set before the part is added, has no effect without such a part, and outlives remove().
DocxPackage& DocxPackage::set_form(const std::string& name, EntryForm form) {
  forms_[name] = form;
  return *this;
}

DocxPackage& DocxPackage::remove(const std::string& name) {
  parts_.erase(name);
  return *this;
}

// The entry name and the target are given separately because they can be spelled differently, for
// example "word/document2.xml" and "/word/document2.xml". The content types part is left as it
// was, still naming /word/document.xml.
DocxPackage& DocxPackage::move_main_part(const std::string& part_name, const std::string& target) {
  auto main = parts_.find("word/document.xml");
  if (main == parts_.end()) throw std::logic_error("the package has no word/document.xml");
  // Copied before the erase, which destroys the string that `main` points to. Erasing first and
  // storing afterwards also keeps the part when `part_name` is the old name.
  std::string content = main->second;
  parts_.erase(main);
  parts_[part_name] = content;
  parts_["_rels/.rels"] = package_rels(target);
  return *this;
}

// Nothing reaches the disk as an archive before zip_close; the failures before it discard the
// archive and throw. The package itself is not changed, so it can be written several times.
std::string DocxPackage::write(const std::string& path) const {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open failed for " + path);
  // The content types part comes first, as Word writes it.
  std::vector<const std::pair<const std::string, std::string>*> order;
  // Pointers to the map's own pairs: no content is copied, and the addresses hold because write()
  // does not touch the map.
  for (const auto& part : parts_) order.push_back(&part);
  // Name order alone would put names starting with a digit or a capital letter before "[". The
  // stable form keeps the other parts in name order.
  std::stable_partition(order.begin(), order.end(),
                        [](const auto* part) { return part->first == "[Content_Types].xml"; });
  for (const auto* part : order) {
    // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees it.
    zip_source_t* source =
        zip_source_buffer(archive, part->second.data(), part->second.size(), 0);
    zip_int64_t index = source == nullptr ? -1
                                          : zip_file_add(archive, part->first.c_str(), source,
                                                         ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // After a failed add the source still belongs to this code and has to be freed; after a
    // successful one the archive owns it. zip_source_free accepts the null of a failed source.
    if (index < 0) {
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("zip_file_add failed for " + part->first);
    }
    auto form = forms_.find(part->first);
    if (form != forms_.end()) {
      try {
        set_entry_form(archive, static_cast<uint64_t>(index), form->second);
      } catch (...) {
        // The archive is a plain pointer that no destructor closes, so it is discarded here before
        // the exception goes on.
        zip_discard(archive);
        throw;
      }
    }
  }
  // The buffers stay alive until zip_close has written them.
  if (zip_close(archive) != 0) {
    // A failed zip_close leaves the archive open, so it still has to be released.
    zip_discard(archive);
    throw std::runtime_error("zip_close failed for " + path);
  }
  return path;
}

std::string write_docx(const std::string& path, const std::vector<TableTexts>& tables) {
  std::string body;
  // The empty paragraph keeps neighbouring tables apart; Word would join two tables that follow
  // each other directly.
  for (const TableTexts& table : tables) body += table_xml(table) + "<w:p/>";
  return write_docx_with_body(path, body);
}

std::string styles_xml(const std::string& styles) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
         styles + "</w:styles>";
}

std::string write_docx_with_body(const std::string& path, const std::string& body_xml) {
  return DocxPackage::with_body(body_xml).write(path);
}
