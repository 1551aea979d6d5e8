#ifndef PELKOR_CONVERSION_CONVERSION_H_
#define PELKOR_CONVERSION_CONVERSION_H_

#include <cstddef>
#include <string>

// One conversion, as the start button and the command line run it: the document and the cover
// folder exactly as typed, then the import file. Returns the number of books written. Nothing is
// written unless the extraction completed; every failure is a Failure with the text to show.
size_t convert_catalogue(const std::string& docx_path, const std::string& image_folder,
                         const std::string& output_file);

#endif  // PELKOR_CONVERSION_CONVERSION_H_
