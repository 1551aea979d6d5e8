#ifndef PELKOR_TESTING_ODT_BUILDER_H_
#define PELKOR_TESTING_ODT_BUILDER_H_

#include <map>
#include <string>
#include <vector>

#include "testing/docx_builder.h"

// Builds OpenDocument texts for tests: packages (.odt) written with libzip, and flat .fodt files.
//
// The quick forms:
//   write_odt(path, {{{"a", "b", "c"}, {"d", "e", "f"}}});   // one table of two rows
//   write_odt_with_body(path, "<text:p>x</text:p>");
// In cell texts of write_odt, "\n" starts a new paragraph, "\t" becomes a text:tab and every space
// a text:s, so that each text reads back exactly as given.
//
// The body XML (the content of office:text) may use the prefixes office, style, text, table,
// draw, fo, xlink, svg, dc and script.

// The XML of one table:table with a table:table-column as wide as its widest row.
std::string odt_table_xml(const TableTexts& table);

// Pieces of body XML for hand-made tables. `text` is written as in write_odt; `content`, `cells`,
// `rows` and `attributes` are XML and go in as they are.
std::string odt_paragraph_xml(const std::string& text);  // <text:p>text</text:p>
std::string odt_cell_xml(const std::string& content, const std::string& attributes = "");
std::string odt_text_cell_xml(const std::string& text, const std::string& attributes = "");
std::string odt_row_xml(const std::string& cells, const std::string& attributes = "");
std::string odt_raw_table_xml(const std::string& rows);

// style:style elements: the common ones (office:styles, in styles.xml of a package) and the
// automatic ones (office:automatic-styles, in content.xml).
struct OdtStyles {
  std::string common;
  std::string automatic;
};

// A whole content.xml around `body_xml`.
std::string odt_content_xml(const std::string& body_xml, const std::string& automatic_styles = "");
// A whole flat document around `body_xml`, its office:mimetype `media_type`.
std::string fodt_xml(const std::string& body_xml,
                     const std::string& media_type = "application/vnd.oasis.opendocument.text",
                     const OdtStyles& styles = {});

// The entries of a package by name; mimetype first and stored, as OpenDocument wants it.
class OdtPackage {
 public:
  // mimetype, META-INF/manifest.xml, content.xml with `body_xml`, and a small styles.xml.
  static OdtPackage with_body(const std::string& body_xml,
                              const std::string& media_type =
                                  "application/vnd.oasis.opendocument.text",
                              const OdtStyles& styles = {});

  OdtPackage& add(const std::string& name, const std::string& content);
  OdtPackage& remove(const std::string& name);

  // Writes the zip at `path` (replacing a file there) and gives `path` back.
  std::string write(const std::string& path) const;

 private:
  std::map<std::string, std::string> entries_;
};

// A manifest naming `media_type` for the package and listing content.xml, with encryption data
// for it when `encrypted`.
std::string odt_manifest(const std::string& media_type, bool encrypted = false);

std::string write_odt(const std::string& path, const std::vector<TableTexts>& tables);
std::string write_odt_with_body(const std::string& path, const std::string& body_xml);
std::string write_fodt(const std::string& path, const std::vector<TableTexts>& tables);
std::string write_fodt_with_body(const std::string& path, const std::string& body_xml);

#endif  // PELKOR_TESTING_ODT_BUILDER_H_
