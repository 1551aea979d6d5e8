#ifndef PELKOR_TESTING_DOCX_BUILDER_H_
#define PELKOR_TESTING_DOCX_BUILDER_H_

#include <map>
#include <string>
#include <vector>

#include "testing/zip_writer.h"

// Builds real .docx files for tests, written with libzip like any other zip.
//
// The quick forms:
//   write_docx(path, {{{"a", "b", "c"}, {"d", "e", "f"}}});   // one table of two rows
//   write_docx_with_body(path, "<w:p><w:r><w:t>x</w:t></w:r></w:p>");
// In cell texts of write_docx, "\n" starts a new paragraph and "\t" becomes a w:tab.
//
// The body XML may use the prefixes w, r, mc, v, o, w10, wp, a, pic, w14, wps, wpg and m; they are
// declared on w:document (transitional namespaces).

using RowTexts = std::vector<std::string>;   // the texts of a row's cells
using TableTexts = std::vector<RowTexts>;    // a table: its rows

// The XML of one w:tbl with a w:tblGrid as wide as its widest row.
std::string table_xml(const TableTexts& table);

// Pieces of body XML for hand-made tables (merged cells, tracked changes, fields...). `text` is
// escaped; `content`, `cells`, `rows` and `properties` are XML and go in as they are.
std::string run_xml(const std::string& text);                          // <w:r><w:t>text</w:t></w:r>
std::string paragraph_xml(const std::string& content);                 // <w:p>content</w:p>
std::string cell_xml(const std::string& content, const std::string& properties = "");
std::string text_cell_xml(const std::string& text, const std::string& properties = "");
std::string row_xml(const std::string& cells, const std::string& properties = "");
std::string raw_table_xml(const std::string& rows);

// A whole word/document.xml around `body_xml` (the content of w:body).
std::string document_xml(const std::string& body_xml);

// The parts of a package by entry name, written in name order (the content types first).
class DocxPackage {
 public:
  // [Content_Types].xml, _rels/.rels pointing at word/document.xml, and that part with `body_xml`.
  static DocxPackage with_body(const std::string& body_xml);

  // Adds word/styles.xml around `styles` (w:style and w:docDefaults elements), with the main
  // part's relationship to it and its content type, as Word writes them.
  DocxPackage& with_styles(const std::string& styles);

  // Adds or replaces a part; the content is stored as given (raw bytes).
  DocxPackage& add(const std::string& name, const std::string& content);
  DocxPackage& remove(const std::string& name);
  // Keeps the part `name` stored or encrypted in the zip instead of deflated.
  DocxPackage& set_form(const std::string& name, EntryForm form);

  // Points _rels/.rels at `target` (as written in the Target attribute) with the transitional
  // relationship type, and puts `document` under `part_name` (the entry name in the zip).
  DocxPackage& move_main_part(const std::string& part_name, const std::string& target);

  // Writes the zip at `path` (replacing a file there) and gives `path` back.
  std::string write(const std::string& path) const;

 private:
  std::map<std::string, std::string> parts_;
  std::map<std::string, EntryForm> forms_;
};

// The content of a _rels/.rels with one officeDocument relationship of type `type` to `target`.
std::string package_rels(const std::string& target,
                         const std::string& type =
                             "http://schemas.openxmlformats.org/officeDocument/2006/"
                             "relationships/officeDocument");

// A whole word/styles.xml around `styles`.
std::string styles_xml(const std::string& styles);

std::string write_docx(const std::string& path, const std::vector<TableTexts>& tables);
std::string write_docx_with_body(const std::string& path, const std::string& body_xml);

#endif  // PELKOR_TESTING_DOCX_BUILDER_H_
