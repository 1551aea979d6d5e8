#ifndef PELKOR_REVIEW_REPORT_TARGET_H_
#define PELKOR_REVIEW_REPORT_TARGET_H_

#include <optional>
#include <string>

// Refuses, before anything is written, a page path that names the document or the import
// file, or that has a picture's name (picture_name.h) and lies in the cover folder: there it could
// replace a cover or become one on the next run. A page with any other name is no cover.
void check_report_target(const std::string& page_path, const std::string& docx_path,
                         const std::string& image_folder,
                         const std::optional<std::string>& output_file);

#endif  // PELKOR_REVIEW_REPORT_TARGET_H_
