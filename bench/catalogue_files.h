#ifndef PELKOR_BENCH_CATALOGUE_FILES_H_
#define PELKOR_BENCH_CATALOGUE_FILES_H_

#include <string>
#include <vector>

#include "catalogue.h"

// Writes the books as a Word document, one table per book the way a catalogue editor lays it
// out: a heading row, the book row (number, author, title, publisher, edition) and a description
// row of one cell across the table, with the description's sentences and "ISBN: 978..." as its
// paragraphs. Runs carry the fonts, languages and revision marks that Word writes, so the reader
// parses as much markup as in a real document. The main part is streamed to a temporary file
// beside `path` and compressed from there, so that no size of catalogue is held in memory.
void write_catalogue_docx(const std::vector<CatalogueBook>& books, const std::string& path);

// Creates `folder` (which must not exist yet, or be empty) with an empty file for every name.
void write_cover_folder(const std::vector<std::string>& names, const std::string& folder);

#endif  // PELKOR_BENCH_CATALOGUE_FILES_H_
