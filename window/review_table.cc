#include "window/review_window.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "window/path_breaks.h"
#include "window/review_rows.h"
#include "window/tcl_interp.h"

// Filling the review window from a check: the summary, the table of books, the problems.

namespace {

// A plain row gets the empty string, which Tk reads as an empty list of tags.
const char* tag_of(RowLook look) {
  switch (look) {
    case RowLook::kProblem: return "problem";
    case RowLook::kDoubt: return "doubt";
    case RowLook::kPlain: break;
  }
  return "";
}

// selected_book() undoes this by cutting off the four letters: "book12" gives 12.
std::string item_of(size_t book) { return "book" + std::to_string(book); }

}  // namespace

void ReviewWindow::show_review(const std::string& selected_table) {
  const CatalogueReview& review = *review_;
  set_source(review.docx_path, review.image_folder);
  fill_table();
  fit_columns();
  set_problems(review_problems(review, rows_));
  enable_actions(true);
  // The book that was selected before a new check stays selected, found by its table number.
  std::optional<size_t> chosen;
  for (size_t i = 0; i < review.extraction.covers.size(); ++i) {
    if (std::to_string(review.extraction.covers[i].table_number) == selected_table) chosen = i;
  }
  select_book(chosen);
}

void ReviewWindow::show_failure(const std::string& docx_path, const std::string& image_folder,
                                const std::string& failure) {
  set_source(docx_path, image_folder);
  root_.call({kSummary, "configure", "-text", "A katalógus nem olvasható, ezért nem ellenőrizhető."});
  root_.call({kTable, "delete", root_.call({kTable, "children", ""})});
  set_problems(failure);
  enable_actions(false);
  clear_preview("");
  show_details(std::nullopt);
}

bool ReviewWindow::attention_only() { return root_.get_var(kAttentionOnlyVar) == "1"; }

// The rows keep their books' order and numbers whichever are shown; a row's item is named by its
// book, so that a selection survives the switch.
void ReviewWindow::fill_table() {
  root_.call({kTable, "delete", root_.call({kTable, "children", ""})});
  bool only_attention = attention_only();
  size_t shown = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (only_attention && rows_[i].look == RowLook::kPlain) continue;
    std::vector<std::string> list = {"list"};
    list.insert(list.end(), rows_[i].cells.begin(), rows_[i].cells.end());
    root_.call({kTable, "insert", "", "end", "-id", item_of(i), "-values", root_.call(list),
                "-tags", tag_of(rows_[i].look)});
    ++shown;
  }
  std::optional<size_t> counted;
  if (only_attention) counted = shown;
  root_.call({kSummary, "configure", "-text", review_summary(review_->counts, counted)});
}

void ReviewWindow::filter_rows() {
  if (!review_ || checking_) return;
  std::optional<size_t> selected = selected_book();
  fill_table();
  select_book(selected);
}

// `preferred` when its row is shown, else the first row shown; nothing when no row is.
void ReviewWindow::select_book(std::optional<size_t> preferred) {
  std::string item;
  if (preferred && root_.call({kTable, "exists", item_of(*preferred)}) == "1") {
    item = item_of(*preferred);
  } else {
    item = root_.call({"lindex", root_.call({kTable, "children", ""}), "0"});
  }
  if (item.empty()) {
    root_.call({kTable, "selection", "set", ""});
    // Shown again later, the book is drawn afresh.
    previewed_book_.reset();
    clear_preview("");
    show_details(std::nullopt);
    return;
  }
  root_.call({kTable, "selection", "set", item});
  root_.call({kTable, "focus", item});
  root_.call({kTable, "see", item});
  show_selected();
}

void ReviewWindow::set_problems(const std::string& text) {
  root_.call({kProblems, "configure", "-state", "normal"});
  root_.call({kProblems, "delete", "1.0", "end"});
  root_.call({kProblems, "insert", "end", text});
  // Read-only for the user, who can still select and copy the texts.
  root_.call({kProblems, "configure", "-state", "disabled"});
}

void ReviewWindow::set_source(const std::string& docx_path, const std::string& image_folder) {
  source_text_ = "Dokumentum: " + docx_path + "     Képek mappája: " + image_folder;
  fit_source();
}

// Long paths wrap at the window's width after a slash, each time the width changes.
void ReviewWindow::fit_source() {
  const std::string label = std::string(kWindow) + ".top.source";
  int width = std::stoi(root_.call({"winfo", "width", label}));
  std::string text = source_text_;
  // Not drawn yet: the binding of its first size fits it.
  if (width > 1) {
    text = break_long_paths(source_text_, width, [this](const std::string& piece) {
      return std::stoi(root_.call({"font", "measure", "TkDefaultFont", piece}));
    });
  }
  root_.call({label, "configure", "-text", text, "-wraplength", std::to_string(width)});
}

void ReviewWindow::enable_actions(bool enabled) {
  for (const char* button :
       {".review.buttons.copy", ".review.buttons.upload", ".review.buttons.report"}) {
    root_.call({button, "state", enabled ? "!disabled" : "disabled"});
  }
}

// Empty when nothing is selected, when there is no review, or when the index lies beyond its
// books.
std::optional<size_t> ReviewWindow::selected_book() {
  std::string item = root_.call({kTable, "selection"});
  if (!review_ || !item.starts_with("book")) return std::nullopt;
  size_t book = std::stoul(item.substr(4));
  if (book >= review_->extraction.books.size()) return std::nullopt;
  return book;
}

// Reads the number from the table's cell and not from review_. check() calls this before the new
// check, while the old rows still stand.
std::string ReviewWindow::selected_table_number() {
  if (!is_open()) return "";
  std::string item = root_.call({kTable, "selection"});
  if (item.empty()) return "";
  return root_.call({kTable, "set", item, "table"});
}

// The theme's font of the cells, or Tk's default where the theme names none.
std::string ReviewWindow::table_font() {
  std::string font = root_.call({"ttk::style", "lookup", "Treeview", "-font"});
  return font.empty() ? "TkDefaultFont" : font;
}

// The columns that say how a cover matched and what deserves a look are as wide as their texts
// of this check, so that the reason a row is coloured can be read in it; a longer note than the
// cap is read in full in the pane of the selected book.
void ReviewWindow::fit_columns() {
  struct Fitted {
    const char* id;
    size_t cell;
    int cap;
  };
  const Fitted fitted[] = {{"match", 5, 200}, {"marks", 7, 300}};
  std::string font = table_font();
  // The cell's padding and the heading's separator.
  const int margin = 16;
  for (const Fitted& column : fitted) {
    std::set<std::string> texts = {review_headings()[column.cell]};
    for (const ReviewRow& row : rows_) texts.insert(row.cells[column.cell]);
    int width = 0;
    for (const std::string& text : texts) {
      width = std::max(width, std::stoi(root_.call({"font", "measure", font, text})));
    }
    std::string pixels = std::to_string(std::min(width + margin, column.cap));
    root_.call({kTable, "column", column.id, "-width", pixels, "-minwidth", pixels});
  }
}
