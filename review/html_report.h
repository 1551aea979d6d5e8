#ifndef PELKOR_REVIEW_HTML_REPORT_H_
#define PELKOR_REVIEW_HTML_REPORT_H_

#include <optional>
#include <string>

#include "conversion/book_extraction.h"

// A page that shows every book beside the cover it got, for checking covers by eye: the summary,
// then one row per book in table order with its thumbnail, names, how it matched and its doubts,
// then the pictures that no book got. Self-contained: inline CSS, no script, nothing fetched from
// the network; every picture is embedded as a thumbnail, and only one that cannot be decoded is
// linked from the disk, and marked (thumbnail_html.h).
//
// The page is HTML5 that is also well-formed XML (void elements closed with "/>", only the five
// XML references), so that strict tools can read it. Every text from the document or the folder
// goes through html_escape: nothing in them becomes markup.

struct HtmlReportSettings {
  std::string docx_path;
  std::string image_folder;
  std::string page_path;                   // picture links are relative to its folder
  std::optional<std::string> output_file;  // the import file written, absent with --check
  // The extraction collected its problems (--check): their texts are shown, and the books
  // without a cover or an ISBN come first.
  bool check = false;
  // The threads that decode the thumbnails, 0 for one for each processor. The page is the same
  // byte for byte whatever their number.
  unsigned threads = 0;
};

std::string html_report(const Extraction& extraction, const HtmlReportSettings& settings);

// Writes the page at settings.page_path: the text first, then it replaces the old page whole.
// Fails with a Hungarian message naming the file and the cause.
void write_html_report(const Extraction& extraction, const HtmlReportSettings& settings);

#endif  // PELKOR_REVIEW_HTML_REPORT_H_
