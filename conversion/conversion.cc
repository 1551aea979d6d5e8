#include "conversion/conversion.h"

#include "conversion/book_extraction.h"
#include "conversion/import_xml.h"

size_t convert_catalogue(const std::string& docx_path, const std::string& image_folder,
                         const std::string& output_file) {
  // process_docx_table returns the whole list or fails, so a failed extraction writes nothing.
  Books books = process_docx_table(docx_path, image_folder);
  save_xml(books, output_file);
  return books.size();
}
