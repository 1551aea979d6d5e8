/*
 * Builds the img markup from what picture_source returns, and adds a visible mark when that result
 * carries a failure text.
 */
#include "review/thumbnail_html.h"

#include "review/html_escape.h"
#include "review/picture_source.h"

std::string thumbnail_html(const std::string& path, const std::string& page_folder,
                           const std::string& name) {
  PictureSource picture = picture_source(path, page_folder);
  std::string html =
      "<img src=\"" + html_escape(picture.src) + "\" alt=\"" + html_escape(name) + "\"";
  if (picture.failure.empty()) return html + " />";
  // The reason is escaped once, here, and then used in both title attributes.
  std::string title = html_escape(picture.failure + " A lap csak hivatkozik a fájlra.");
  return html + " title=\"" + title + "\" /><span class=\"thumb-failed\" title=\"" + title +
         "\">a kép nem olvasható be</span>";
}
