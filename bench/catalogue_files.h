#ifndef PELKOR_BENCH_CATALOGUE_FILES_H_
#define PELKOR_BENCH_CATALOGUE_FILES_H_

#include <string>
#include <vector>

#include "catalogue.h"

// How much markup surrounds the text. Formatted: every paragraph and run carries its spacing,
// font, size and language, as when text was formatted by hand or pasted in, about 6 kB a table.
// Plain: the text takes its looks from styles, and runs carry only bold, about 3 kB a table.
enum class Markup { kFormatted, kPlain };

// Writes the books as a Word document, one table per book the way a catalogue editor lays it
// out: a heading row, the book row (number, author, title, publisher, edition) and a description
// row of one cell across the table, with the description's sentences and "ISBN: 978..." as its
// paragraphs, with the revision marks that Word writes. The main part is streamed to a temporary
// file beside `path` and compressed from there, so that no size of catalogue is held in memory.
// The first table gets `first_table_extra_rows` rows of text after its description row, as when
// books were merged into one table.
void write_catalogue_docx(const std::vector<CatalogueBook>& books, const std::string& path,
                          Markup markup = Markup::kFormatted, size_t first_table_extra_rows = 0);

// Writes the same tables as an OpenDocument text, as LibreOffice Writer saves it: the description
// cell spans the table and covers the four cells after it. Streamed like the Word document.
void write_catalogue_odt(const std::vector<CatalogueBook>& books, const std::string& path,
                         Markup markup = Markup::kFormatted);

// Creates `folder` (which must not exist yet, or be empty) with a file for every name, each
// holding `content` (empty by default).
void write_cover_folder(const std::vector<std::string>& names, const std::string& folder,
                        const std::string& content = "");

#endif  // PELKOR_BENCH_CATALOGUE_FILES_H_
