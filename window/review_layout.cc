#include "window/review_window.h"

#include <string>
#include <vector>

#include "base/failure.h"
#include "window/app.h"
#include "window/review_rows.h"
#include "window/tcl_interp.h"

// The review window's widgets: the catalogue and the summary at the top with the legend of the
// row colours, the table of books beside the selected book's cover, the problems below, and the
// buttons at the bottom. The table and the problems share the height through a sash.

namespace {

// A std::string copy of the path, so that child paths can be joined with +, which two plain
// character pointers do not allow.
const std::string kReview = ReviewWindow::kWindow;

// The row colours, the same as the HTML page's.
const char kProblemColour[] = "#fde2e2";
const char kDoubtColour[] = "#fff3c4";

struct Column {
  const char* id;
  const char* width;
  const char* min_width;  // what the column keeps when the window narrows: the scrollbar shows it
  bool stretch;
};

// In the order of review_headings(). The match and the marks are fitted to their texts after
// each check (fit_columns).
const Column kColumns[] = {
    {"table", "70", "60", false},     {"author", "110", "70", true},
    {"title", "140", "90", true},     {"picture", "150", "90", true},
    {"cleaned", "130", "90", true},   {"match", "120", "120", false},
    {"isbn", "125", "110", false},    {"marks", "220", "220", true},
};

}  // namespace

void ReviewWindow::build() {
  root_.call({"toplevel", kReview});
  root_.call({"wm", "title", kWindow, "Ellenőrzés"});
  root_.call({"wm", "geometry", kWindow, "1200x700"});
  root_.call({"wm", "minsize", kWindow, "720", "480"});
  root_.call({"wm", "protocol", kWindow, "WM_DELETE_WINDOW", "review_close"});
  try {
    // Without a loaded icon the image does not exist; the window goes without.
    root_.call({"wm", "iconphoto", kWindow, App::kIconImage});
  } catch (const Failure&) {
  }
  build_top();
  root_.call({"ttk::panedwindow", kReview + ".panes", "-orient", "vertical"});
  std::string upper = kReview + ".panes.upper";
  root_.call({"ttk::frame", upper});
  build_table(upper);
  build_preview(upper);
  // The preview is packed first, so that it keeps its width when the window narrows.
  root_.call({"pack", upper + ".preview", "-side", "right", "-fill", "y"});
  root_.call({"pack", upper + ".table", "-side", "left", "-fill", "both", "-expand", "1"});
  // Below the table, side by side: the selected book in full, and every problem of the check.
  std::string lower = kReview + ".panes.lower";
  root_.call({"ttk::panedwindow", lower, "-orient", "horizontal"});
  build_details(lower);
  build_problems(lower);
  root_.call({kReview + ".panes", "add", upper, "-weight", "3"});
  root_.call({kReview + ".panes", "add", lower, "-weight", "2"});
  build_buttons();
  root_.call({"pack", kReview + ".top", "-side", "top", "-fill", "x"});
  root_.call({"pack", kReview + ".buttons", "-side", "bottom", "-fill", "x"});
  root_.call({"pack", kReview + ".panes", "-side", "top", "-fill", "both", "-expand", "1",
              "-padx", "10"});
  root_.call({"bind", kWindow, "<Escape>", "review_close"});
  root_.call({"focus", kTable});
}

void ReviewWindow::build_top() {
  std::string top = kReview + ".top";
  root_.call({"ttk::frame", top, "-padding", "10 10 10 6"});
  root_.call({"ttk::label", top + ".source"});
  root_.call({"pack", top + ".source", "-anchor", "w", "-fill", "x"});
  root_.call({"bind", top + ".source", "<Configure>", "review_fit_source"});
  root_.call({"ttk::label", kSummary, "-font", "TkHeadingFont"});
  root_.call({"pack", kSummary, "-anchor", "w", "-pady", "4"});

  // One colour a row, its text wrapped to the width the window leaves it, so that a narrow
  // window shows all of it.
  std::string legend = top + ".legend";
  root_.call({"ttk::frame", legend});
  int row = 0;
  auto swatch = [&](const std::string& name, const char* colour, const std::string& text) {
    std::string sample = legend + "." + name + "_colour", label = legend + "." + name;
    root_.call({"label", sample, "-width", "3", "-background", colour, "-relief", "solid",
                "-borderwidth", "1"});
    root_.call({"ttk::label", label, "-text", text});
    root_.call({"grid", sample, "-row", std::to_string(row), "-column", "0", "-sticky", "nw",
                "-pady", "1"});
    root_.call({"grid", label, "-row", std::to_string(row), "-column", "1", "-sticky", "ew",
                "-padx", "4 0", "-pady", "1"});
    root_.call({"bind", label, "<Configure>", "%W configure -wraplength %w"});
    ++row;
  };
  swatch("problem", kProblemColour,
         "hiányzik a borítókép vagy az ISBN: így nem készül el az XML fájl");
  // The kinds are named in the table's last column; the legend names examples only, so that it
  // stays true as kinds are added.
  swatch("doubt", kDoubtColour,
         "kétes egyezés vagy adat (például gyenge hasonlóság, közös kép, kétes ISBN; a "
         "„Megjegyzés” oszlop megnevezi): érdemes megnézni");
  root_.call({"grid", "columnconfigure", legend, "1", "-weight", "1"});
  root_.call({"pack", legend, "-fill", "x"});

  root_.set_var(kAttentionOnlyVar, "0");
  root_.call({"ttk::checkbutton", kAttentionSwitch, "-text", "Csak a figyelmet érdemlők",
              "-variable", kAttentionOnlyVar, "-command", "review_filter"});
  root_.call({"pack", kAttentionSwitch, "-anchor", "w", "-pady", "6 0"});
}

void ReviewWindow::build_table(const std::string& parent) {
  std::string frame = parent + ".table";
  root_.call({"ttk::frame", frame});
  std::vector<std::string> ids;
  for (const Column& column : kColumns) ids.push_back(column.id);
  std::vector<std::string> list_words = {"list"};
  list_words.insert(list_words.end(), ids.begin(), ids.end());
  root_.call({"ttk::treeview", kTable, "-columns", root_.call(list_words), "-show", "headings",
              "-selectmode", "browse", "-height", "12"});
  const std::vector<std::string>& headings = review_headings();
  for (size_t i = 0; i < ids.size(); ++i) {
    root_.call({kTable, "heading", ids[i], "-text", headings[i], "-anchor", "w"});
    root_.call({kTable, "column", ids[i], "-width", kColumns[i].width, "-minwidth",
                kColumns[i].min_width, "-stretch", kColumns[i].stretch ? "1" : "0", "-anchor",
                i == 0 ? "e" : "w"});
  }
  root_.call({kTable, "tag", "configure", "problem", "-background", kProblemColour});
  root_.call({kTable, "tag", "configure", "doubt", "-background", kDoubtColour});

  std::string vertical = frame + ".vscroll", horizontal = frame + ".hscroll";
  root_.call({"ttk::scrollbar", vertical, "-orient", "vertical", "-command",
              root_.call({"list", kTable, "yview"})});
  root_.call({"ttk::scrollbar", horizontal, "-orient", "horizontal", "-command",
              root_.call({"list", kTable, "xview"})});
  root_.call({kTable, "configure", "-yscrollcommand", root_.call({"list", vertical, "set"}),
              "-xscrollcommand", root_.call({"list", horizontal, "set"})});
  root_.call({"grid", kTable, "-row", "0", "-column", "0", "-sticky", "nsew"});
  root_.call({"grid", vertical, "-row", "0", "-column", "1", "-sticky", "ns"});
  root_.call({"grid", horizontal, "-row", "1", "-column", "0", "-sticky", "ew"});
  root_.call({"grid", "rowconfigure", frame, "0", "-weight", "1"});
  root_.call({"grid", "columnconfigure", frame, "0", "-weight", "1"});

  build_hover_tip();
  root_.call({"bind", kTable, "<<TreeviewSelect>>", "review_show_selected"});
  root_.call({"bind", kTable, "<Double-Button-1>", "review_open_picture"});
  root_.call({"bind", kTable, "<Return>", "review_open_picture"});
}

void ReviewWindow::build_preview(const std::string& parent) {
  std::string frame = parent + ".preview";
  root_.call({"ttk::frame", frame, "-padding", "10 0 0 0"});
  // A box of the preview's size, so that the table does not jump as pictures change.
  std::string box = frame + ".box";
  // 240 + 4 = 244 pixels: after the border of 1 pixel on each side, 242 remain, enough for the
  // largest preview.
  std::string side = std::to_string(kPreviewSize + 4);
  root_.call({"ttk::frame", box, "-width", side, "-height", side, "-relief", "sunken",
              "-borderwidth", "1"});
  // Stops the box from shrinking to its label, which would undo the size given above.
  root_.call({"pack", "propagate", box, "0"});
  root_.call({"pack", box, "-side", "top"});
  // The image must exist before a label can name it. It is empty at first, and fill_photo() later
  // changes its contents under the same name, so the label needs no new configuration.
  root_.call({"image", "create", "photo", kCoverPhoto});
  root_.call({"ttk::label", kPreviewImage, "-image", kCoverPhoto, "-anchor", "center"});
  root_.call({"pack", kPreviewImage, "-fill", "both", "-expand", "1"});
  // Tk images outlive the widgets that show them; this one goes with its label.
  root_.call({"bind", kPreviewImage, "<Destroy>",
              root_.call({"list", "image", "delete", kCoverPhoto})});
  root_.call({"ttk::label", kPreviewCaption, "-wraplength", std::to_string(kPreviewSize),
              "-justify", "center", "-anchor", "center"});
  root_.call({"pack", kPreviewCaption, "-side", "top", "-fill", "x", "-pady", "6"});
  root_.call({"ttk::label", frame + ".hint", "-text",
              "Dupla kattintás vagy Enter: a borító megnyitása a képnézegetőben.", "-wraplength",
              std::to_string(kPreviewSize), "-justify", "center", "-foreground", "gray35"});
  root_.call({"pack", frame + ".hint", "-side", "top", "-fill", "x"});
}

namespace {

// A heading over a read-only text with its scrollbar, in a frame of its own added to `panes`.
void build_text_pane(Interp& root, const std::string& panes, const std::string& frame,
                     const std::string& heading, const std::string& text,
                     const std::string& padding) {
  root.call({"ttk::frame", frame, "-padding", padding});
  root.call({"ttk::label", frame + ".label", "-text", heading, "-font", "TkHeadingFont"});
  root.call({"pack", frame + ".label", "-side", "top", "-anchor", "w"});
  std::string scroll = frame + ".vscroll";
  // Read-only for the user, who can still select and copy the texts.
  root.call({"text", text, "-height", "9", "-width", "40", "-wrap", "word", "-state", "disabled",
             "-font", "TkDefaultFont", "-yscrollcommand", root.call({"list", scroll, "set"})});
  root.call({"ttk::scrollbar", scroll, "-orient", "vertical", "-command",
             root.call({"list", text, "yview"})});
  root.call({"pack", scroll, "-side", "right", "-fill", "y"});
  root.call({"pack", text, "-side", "left", "-fill", "both", "-expand", "1"});
  root.call({panes, "add", frame, "-weight", "1"});
}

}  // namespace

void ReviewWindow::build_details(const std::string& parent) {
  build_text_pane(root_, parent, parent + ".book", "A kiválasztott könyv", kDetails, "0 8 8 0");
  root_.call({kDetails, "tag", "configure", "label", "-font", "TkHeadingFont"});
  root_.call({kDetails, "tag", "configure", "problem", "-background", kProblemColour});
  root_.call({kDetails, "tag", "configure", "doubt", "-background", kDoubtColour});
}

void ReviewWindow::build_problems(const std::string& parent) {
  build_text_pane(root_, parent, parent + ".problems", "Hibák", kProblems, "8 8 0 0");
}

void ReviewWindow::build_buttons() {
  std::string buttons = kReview + ".buttons";
  root_.call({"ttk::frame", buttons, "-padding", "10"});
  // The names become part of the widget paths, and enable_actions() spells out those of copy,
  // upload and report in full. Buttons packed to the same side line up in the order of the calls.
  auto button = [&](const std::string& name, const std::string& text, const std::string& command,
                    const std::string& side) {
    root_.call({"ttk::button", buttons + "." + name, "-text", text, "-command", command});
    root_.call({"pack", buttons + "." + name, "-side", side, "-padx", "0 6"});
  };
  button("recheck", "Újraellenőrzés", "review_recheck", "left");
  button("copy", "Borítók másolása…", "review_copy_covers", "left");
  button("upload", "Feltöltés a webhelyre…", "review_upload_covers", "left");
  button("report", "HTML jelentés mentése…", "review_save_report", "left");
  button("close", "Bezárás", "review_close", "right");
}
