/*
 * Both entry points extract the books, check the output path against the inputs, then save the
 * XML. The check needs the format found by the extraction and has to pass before save_xml gets the
 * output path.
 */
#include "conversion/conversion.h"

#include "conversion/import_xml.h"
#include "conversion/output_guard.h"

size_t convert_catalogue(const std::string& docx_path, const std::string& image_folder,
                         const std::string& output_file) {
  // The extraction returns the whole list or fails, so a failed extraction writes nothing.
  Extraction extraction = extract_books(docx_path, image_folder, false);
  check_output_spares_inputs(docx_path, extraction.format, image_folder, output_file);
  save_xml(extraction.books, output_file);
  return extraction.books.size();
}

Extraction convert_catalogue_in_detail(
    const std::string& docx_path, const std::string& image_folder, const std::string& output_file,
    const std::function<void(const Extraction&)>& before_writing) {
  Extraction extraction = extract_books(docx_path, image_folder, false);
  // The default argument is an empty std::function, and calling one throws std::bad_function_call.
  if (before_writing) before_writing(extraction);
  check_output_spares_inputs(docx_path, extraction.format, image_folder, output_file);
  save_xml(extraction.books, output_file);
  return extraction;
}
