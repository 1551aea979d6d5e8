#ifndef PELKOR_CONVERSION_CONVERSION_H_
#define PELKOR_CONVERSION_CONVERSION_H_

#include <cstddef>
#include <functional>
#include <string>

#include "conversion/book_extraction.h"

// One conversion, as the start button and the command line run it: the document and the cover
// folder exactly as typed, then the import file. Returns the number of books written. Nothing is
// written unless the extraction completed; every failure is a Failure with the text to show.
size_t convert_catalogue(const std::string& docx_path, const std::string& image_folder,
                         const std::string& output_file);

// The same conversion, keeping how each book got its cover, for reports. `before_writing` sees
// the whole extraction before the import file is written and may end the run by throwing.
Extraction convert_catalogue_in_detail(
    const std::string& docx_path, const std::string& image_folder, const std::string& output_file,
    const std::function<void(const Extraction&)>& before_writing = {});

#endif  // PELKOR_CONVERSION_CONVERSION_H_
