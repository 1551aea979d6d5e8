#include "window/tk_desktop.h"

#include <chrono>

#include "window/browser_opener.h"
#include "window/path_breaks.h"
#include "window/tcl_interp.h"

namespace {

// The picker's types, one a line, the first the default. Tk matches patterns case-sensitively
// on Linux, so each extension comes in both cases, lower case first: the menu shows only the
// first four patterns of a type. The reader tells the format by the content, and "Minden fájl"
// shows a document whose name has an extension of its own.
const char* const kDocumentTypes[] = {
    "{Word documents} {*.docx *.docm *.dotx *.doc *.DOCX *.DOCM *.DOTX *.DOC}",
    "{OpenDocument text} {*.odt *.ott *.fodt *.ODT *.OTT *.FODT}",
    "{RTF documents} {*.rtf *.RTF}",
    "{Minden fájl} *",
};

// The width at which Tk's message box wraps its text, set here so that the paths are broken for
// the width the box has.
const char kMessageWidth[] = "3i";

}  // namespace

std::string TkDesktop::box_text(const std::string& text) {
  interp_.call({"option", "add", "*Dialog.msg.wrapLength", kMessageWidth, "startupFile"});
  int width = std::stoi(interp_.call({"winfo", "pixels", ".", kMessageWidth}));
  return break_long_paths(text, width, [this](const std::string& piece) {
    // The box's own font (Tk's msgbox.tcl).
    return std::stoi(interp_.call({"font", "measure", "TkCaptionFont", piece}));
  });
}

std::string TkDesktop::pick_docx() {
  std::string types;
  for (const char* type : kDocumentTypes) {
    if (!types.empty()) types += ' ';
    types += '{';
    types += type;
    types += '}';
  }
  // Title and start folder are Tk's defaults.
  return interp_.call({"tk_getOpenFile", "-filetypes", types});
}

std::string TkDesktop::pick_folder() { return interp_.call({"tk_chooseDirectory"}); }

void TkDesktop::show_error(const std::string& title, const std::string& text) {
  interp_.call(
      {"tk_messageBox", "-icon", "error", "-type", "ok", "-title", title, "-message", box_text(text)});
}

void TkDesktop::show_info(const std::string& title, const std::string& text) {
  interp_.call(
      {"tk_messageBox", "-icon", "info", "-type", "ok", "-title", title, "-message", box_text(text)});
}

void TkDesktop::open_url(const std::string& url) { open_in_browser(url); }

void TkDesktop::show_error_over(const std::string& parent, const std::string& title,
                                const std::string& text) {
  interp_.call({"tk_messageBox", "-parent", parent, "-icon", "error", "-type", "ok", "-title",
                title, "-message", box_text(text)});
}

void TkDesktop::show_info_over(const std::string& parent, const std::string& title,
                               const std::string& text) {
  interp_.call({"tk_messageBox", "-parent", parent, "-icon", "info", "-type", "ok", "-title",
                title, "-message", box_text(text)});
}

bool TkDesktop::ask_yes_no_over(const std::string& parent, const std::string& title,
                                const std::string& text) {
  // "No" is the default: Enter alone accepts nothing.
  return interp_.call({"tk_messageBox", "-parent", parent, "-icon", "question", "-type", "yesno",
                       "-default", "no", "-title", title, "-message", box_text(text)}) == "yes";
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

std::string TkDesktop::open_page(const std::string& path) {
  // xdg-open fails within a fraction of a second when it finds no browser; one that works either
  // ends soon or keeps running the browser it started.
  return open_with_desktop_program_watched(path, std::chrono::seconds(2));
}
