#include "window/tk_desktop.h"

#include "window/browser_opener.h"
#include "window/tcl_interp.h"

std::string TkDesktop::pick_docx() {
  // Word documents first, the default; OpenDocument text second; no "all files" entry. Title and
  // start folder are Tk's defaults.
  return interp_.call({"tk_getOpenFile", "-filetypes",
                       "{{Word documents} {*.docx}} {{OpenDocument text} {*.odt *.ott *.fodt}}"});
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
