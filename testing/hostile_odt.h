#ifndef PELKOR_TESTING_HOSTILE_ODT_H_
#define PELKOR_TESTING_HOSTILE_ODT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "testing/zip_writer.h"

// Writers of damaged, foreign and hostile OpenDocument texts, the counterparts of those in
// hostile_docx.h, holding the same book (hostile::kBookTitle, kBookIsbn) where they hold one.
// Large parts are streamed, so a document that inflates to GiBs takes a few MiB to write.
namespace hostile {

// The XML of the three-row book table as a table:table.
std::string odt_book_table();

// A package (mimetype, manifest, content.xml) whose office:text is made of `body`. `prolog` goes
// between the XML declaration and the root.
void write_odt_document(const std::string& path, const std::vector<Segment>& body,
                        const std::string& prolog = "");
// A package around `content_xml`, taken as it is for content.xml.
void write_odt_content(const std::string& path, const std::string& content_xml);
// A flat .fodt of the same shape.
void write_fodt_document(const std::string& path, const std::vector<Segment>& body,
                         const std::string& prolog = "");

// The book table, then a paragraph whose text makes content.xml `inflated_bytes` long.
void write_odt_zip_bomb(const std::string& path, uint64_t inflated_bytes);
// The billion laughs, in content.xml or in a flat file.
void write_odt_entity_bomb(const std::string& path);
void write_fodt_entity_bomb(const std::string& path);
// The book table inside `depth` nested sections (listed) or after a table nested `depth` deep
// (not listed), or with its title below `depth` nested spans.
void write_odt_deep_sections(const std::string& path, uint64_t depth);
void write_odt_deep_tables(const std::string& path, uint64_t depth);
void write_odt_deep_title(const std::string& path, uint64_t depth);
// The book table whose book row ends in a cell spanning `count` columns and an empty cell
// repeated `count` times, and after it a row repeated `count` times; `count` written as given.
void write_odt_huge_counts(const std::string& path, const std::string& count);
// The book table, then `rows` rows, each `count` times over, each holding a cell with text
// repeated `count` times and `count` spaces (text:s): billions of cells promised in a few bytes.
void write_odt_repeat_bomb(const std::string& path, uint64_t rows, const std::string& count);
// The book table whose book row has `cells` explicit cells.
void write_odt_wide_row(const std::string& path, uint64_t cells);

// A package whose content.xml has encryption data in the manifest.
void write_encrypted_odt(const std::string& path);
// An OpenDocument package of another kind: its mimetype entry holds `media_type`.
void write_odf_package(const std::string& path, const std::string& media_type);

}  // namespace hostile

#endif  // PELKOR_TESTING_HOSTILE_ODT_H_
