#ifndef PELKOR_TESTING_HOSTILE_DOCX_H_
#define PELKOR_TESTING_HOSTILE_DOCX_H_

#include <cstdint>
#include <string>
#include <vector>

#include "testing/zip_writer.h"

// Writers of damaged, foreign and hostile documents, for the tests that make sure the conversion
// survives them. Each writes the file at `path`. Large parts are streamed (see ZipWriter), so
// writing a document that inflates to GiBs takes a few MiB and a fraction of a second.
//
// Where a document holds a book, it is `kBookTitle` with ISBN `kBookIsbn`; a cover folder holding
// `kBookCover` gives it a cover.
namespace hostile {

inline constexpr char kBookTitle[] = "Egri csillagok";
inline constexpr char kBookIsbn[] = "9789631234567";
inline constexpr char kBookCover[] = "egri_csillagok.jpg";

// The XML of a three-row book table: a heading row, the book row, the description row.
std::string book_table();

// A complete package ([Content_Types].xml, _rels/.rels, word/document.xml) whose document body is
// made of `body` (segments inside w:body). `prolog` goes between the XML declaration and the root.
void write_document(const std::string& path, const std::vector<Segment>& body,
                    const std::string& prolog = "");

// A package around `document_xml`, taken as it is for word/document.xml.
void write_main_part(const std::string& path, const std::string& document_xml);

// A zip bomb: the book table, then a paragraph whose text makes document.xml `inflated_bytes`
// long.
void write_zip_bomb(const std::string& path, uint64_t inflated_bytes);
// The book table going on with further rows until document.xml is `inflated_bytes` long.
void write_endless_table(const std::string& path, uint64_t inflated_bytes);
// A zip bomb that is a single XML comment: one token that a parser must buffer whole.
void write_comment_bomb(const std::string& path, uint64_t inflated_bytes);

// A document type declaration with the billion laughs: entities of ten times the one before.
void write_entity_bomb(const std::string& path);
// An external entity naming `target` (a path), used in the book's title cell.
void write_external_entity(const std::string& path, const std::string& target);
// A harmless internal DTD with one entity used in the title.
void write_internal_dtd(const std::string& path);

// The book table inside content controls nested `depth` deep (2 elements per level).
void write_deep_content_controls(const std::string& path, uint64_t depth);
// The book table whose title text sits below `depth` nested smart tags in its paragraph.
void write_deep_title(const std::string& path, uint64_t depth);
// Tables nested in the first cell of each other, `depth` tables in all; the innermost is the
// book table.
void write_deep_tables(const std::string& path, uint64_t depth);
// The book table whose book row has `cells` cells.
void write_wide_row(const std::string& path, uint64_t cells);
// The book table with a cell spanning `span` grid columns (w:gridSpan), and rows that skip
// `span` columns before and after (w:gridBefore, w:gridAfter); `span` is written as given.
void write_huge_span(const std::string& path, const std::string& span);
// The book table with cell `cell` of row `row` (0 = heading, 1 = book, 2 = description) replaced
// by `bytes` letters.
void write_huge_cell(const std::string& path, uint64_t bytes, int row, int cell);

// A good document in a ZIP64 archive (more than 65,535 entries).
void write_zip64(const std::string& path);
// Two entries named word/document.xml, the second with a different book.
void write_duplicate_main_part(const std::string& path);
// A good document with further entries named /etc/... and ../../...
void write_unsafe_entry_names(const std::string& path);
// A document whose relationship points at its main part through "../" out of the package.
void write_main_part_outside(const std::string& path);

// A password-protected document: an OLE2 compound file with EncryptionInfo and EncryptedPackage.
void write_encrypted(const std::string& path);
// A damaged Word 97-2003 binary document: an OLE2 compound file with a WordDocument stream whose
// file information block stops after its first bytes.
void write_word97(const std::string& path);
// Files of other kinds given a .docx name.
void write_png(const std::string& path);
void write_pdf(const std::string& path);
void write_plain_zip(const std::string& path);
// An OpenDocument text holding the book, which reads whatever its name.
void write_odt(const std::string& path);
void write_xlsx(const std::string& path);

}  // namespace hostile

#endif  // PELKOR_TESTING_HOSTILE_DOCX_H_
