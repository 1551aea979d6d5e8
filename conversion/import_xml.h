#ifndef PELKOR_CONVERSION_IMPORT_XML_H_
#define PELKOR_CONVERSION_IMPORT_XML_H_

#include <string>

#include "conversion/book.h"

// The whole text of the BookLibrary import file for `books`.
std::string import_xml_text(const Books& books);

// Writes the import file, the same text, in pieces as the text is made, into a new file that
// replaces the old one only when complete (base/file_replacement.h). Fails with a Hungarian
// message naming the file and the cause; the old file is then as it was.
void save_xml(const Books& books, const std::string& output_file);

#endif  // PELKOR_CONVERSION_IMPORT_XML_H_
