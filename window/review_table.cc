/*
 * Puts the outcome of a check into the widgets that build() made, and reads the selection back out
 * of the table. check() calls show_review() when review_ holds a result and show_failure() when it
 * is empty. Table rows carry ids made from the book's index, which tie a selected row to the same
 * index in review_, so the rows must be refilled whenever review_ changes.
 */
#include "window/review_window.h"

#include <string>
#include <vector>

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
  root_.call({kSummary, "configure", "-text", review_summary(review.counts)});
  // Must come before the selection below, since Tk refuses to select an item that does not exist.
  // For the same reason a catalogue without books returns early.
  fill_table();
  set_problems(review_problems(review));
  enable_actions(true);
  if (review.extraction.books.empty()) {
    clear_preview("");
    return;
  }
  // The book that was selected before a new check stays selected, found by its table number.
  size_t chosen = 0;
  // Index and table number differ: with tables numbered 1, 2, 3, a selected "2" gives index 1,
  // thus "book1". Without a match, as on first opening, the first book is chosen.
  for (size_t i = 0; i < review.extraction.covers.size(); ++i) {
    if (std::to_string(review.extraction.covers[i].table_number) == selected_table) chosen = i;
  }
  std::string item = item_of(chosen);
  root_.call({kTable, "selection", "set", item});
  root_.call({kTable, "focus", item});
  root_.call({kTable, "see", item});
  // Fills the preview at once instead of waiting for the selection event.
  show_selected();
}

void ReviewWindow::show_failure(const std::string& docx_path, const std::string& image_folder,
                                const std::string& failure) {
  set_source(docx_path, image_folder);
  root_.call({kSummary, "configure", "-text", "A katalógus nem olvasható, ezért nem ellenőrizhető."});
  root_.call({kTable, "delete", root_.call({kTable, "children", ""})});
  set_problems(failure);
  // Recheck and close stay usable, so the user can mend the document and try again.
  enable_actions(false);
  clear_preview("");
}

void ReviewWindow::fill_table() {
  // The old rows go first because the new ones reuse their ids, and Tk rejects a duplicate.
  root_.call({kTable, "delete", root_.call({kTable, "children", ""})});
  std::vector<ReviewRow> rows = review_rows(*review_);
  for (size_t i = 0; i < rows.size(); ++i) {
    // Built by Tcl's list command, so that spaces, braces or brackets in a title stay text within
    // one cell.
    std::vector<std::string> list = {"list"};
    list.insert(list.end(), rows[i].cells.begin(), rows[i].cells.end());
    root_.call({kTable, "insert", "", "end", "-id", item_of(i), "-values", root_.call(list),
                "-tags", tag_of(rows[i].look)});
  }
}

void ReviewWindow::set_problems(const std::string& text) {
  root_.call({kProblems, "configure", "-state", "normal"});
  root_.call({kProblems, "delete", "1.0", "end"});
  root_.call({kProblems, "insert", "end", text});
  // Read-only for the user, who can still select and copy the texts.
  root_.call({kProblems, "configure", "-state", "disabled"});
}

void ReviewWindow::set_source(const std::string& docx_path, const std::string& image_folder) {
  root_.call({std::string(kWindow) + ".top.source", "configure", "-text",
              "Dokumentum: " + docx_path + "     Képek mappája: " + image_folder});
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
