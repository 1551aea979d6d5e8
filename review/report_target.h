#ifndef PELKOR_REVIEW_REPORT_TARGET_H_
#define PELKOR_REVIEW_REPORT_TARGET_H_

#include <optional>
#include <string>

// Refuses, before anything is written, a page path that names the Word document or the import
// file, or that lies in the cover folder: there the page could replace a picture, and it would be
// one more entry that the next run matches against every title.
void check_report_target(const std::string& page_path, const std::string& docx_path,
                         const std::string& image_folder,
                         const std::optional<std::string>& output_file);

#endif  // PELKOR_REVIEW_REPORT_TARGET_H_
