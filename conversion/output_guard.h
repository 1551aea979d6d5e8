#ifndef PELKOR_CONVERSION_OUTPUT_GUARD_H_
#define PELKOR_CONVERSION_OUTPUT_GUARD_H_

#include <string>

#include "reader/document_failure.h"

// Fails, naming the output, when writing `output_file` would harm what the run reads: when it is
// the document itself (under any name or link), named by its `format`, or when it has a picture's
// name (picture_name.h) and lies in the cover folder, where it would replace a cover or become
// one on the next run. Any other file in the cover folder, an import file of an earlier run
// among them, is no cover and may be written.
void check_output_spares_inputs(const std::string& docx_path, DocumentFormat format,
                                const std::string& image_folder, const std::string& output_file);

#endif  // PELKOR_CONVERSION_OUTPUT_GUARD_H_
