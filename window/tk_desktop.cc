#include "window/tk_desktop.h"

#include "window/browser_opener.h"
#include "window/tcl_interp.h"

std::string TkDesktop::pick_docx() {
  // Word documents first, the default, old .doc files among them; OpenDocument text second; RTF
  // third; no "all files" entry. Tk's patterns heed case, and old files often bear the upper-case
  // names of their time. Title and start folder are Tk's defaults.
  return interp_.call({"tk_getOpenFile", "-filetypes",
                       "{{Word documents} {*.docx *.doc *.DOC}} "
                       "{{OpenDocument text} {*.odt *.ott *.fodt}} "
                       "{{RTF documents} {*.rtf *.RTF}}"});
}

std::string TkDesktop::pick_folder() { return interp_.call({"tk_chooseDirectory"}); }

void TkDesktop::show_error(const std::string& title, const std::string& text) {
  interp_.call(
      {"tk_messageBox", "-icon", "error", "-type", "ok", "-title", title, "-message", text});
}

void TkDesktop::show_info(const std::string& title, const std::string& text) {
  interp_.call(
      {"tk_messageBox", "-icon", "info", "-type", "ok", "-title", title, "-message", text});
}

void TkDesktop::open_url(const std::string& url) { open_in_browser(url); }

void TkDesktop::show_error_over(const std::string& parent, const std::string& title,
                                const std::string& text) {
  interp_.call({"tk_messageBox", "-parent", parent, "-icon", "error", "-type", "ok", "-title",
                title, "-message", text});
}

void TkDesktop::show_info_over(const std::string& parent, const std::string& title,
                               const std::string& text) {
  interp_.call({"tk_messageBox", "-parent", parent, "-icon", "info", "-type", "ok", "-title",
                title, "-message", text});
}

std::string TkDesktop::pick_target_folder(const std::string& parent, const std::string& title) {
  return interp_.call({"tk_chooseDirectory", "-parent", parent, "-title", title, "-mustexist", "0"});
}

std::string TkDesktop::pick_html_file(const std::string& parent, const std::string& title,
                                      const std::string& initial_folder,
                                      const std::string& initial_name) {
  return interp_.call({"tk_getSaveFile", "-parent", parent, "-title", title, "-initialdir",
                       initial_folder, "-initialfile", initial_name, "-defaultextension", ".html",
                       "-filetypes", "{{HTML oldal} {.html .htm}}", "-confirmoverwrite", "1"});
}

void TkDesktop::open_file(const std::string& path) { open_with_desktop_program(path); }
