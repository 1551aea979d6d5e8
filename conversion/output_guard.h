#ifndef PELKOR_CONVERSION_OUTPUT_GUARD_H_
#define PELKOR_CONVERSION_OUTPUT_GUARD_H_

#include <string>

// Fails, naming the output, when writing `output_file` would replace what the run reads: the
// document itself (under any name or link) or an existing entry of the cover folder. The tool
// reads the document and the pictures and must leave both as they were; a new file in the cover
// folder replaces nothing and is allowed.
void check_output_spares_inputs(const std::string& docx_path, const std::string& image_folder,
                                const std::string& output_file);

#endif  // PELKOR_CONVERSION_OUTPUT_GUARD_H_
