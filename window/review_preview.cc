/*
 * Follows the table's selection: show_selected() takes the index from selected_book(), which gives
 * none without a check, and passes it to the cover and the text pane. previewed_book_ holds the
 * book last drawn. It must be reset when a new check replaces review_, or the same index would
 * keep showing the earlier book's cover.
 */
#include "window/review_window.h"

#include <exception>

#include "pictures/picture_loading.h"
#include "review/cover_copies.h"
#include "window/desktop.h"
#include "window/photo_fill.h"
#include "window/review_details.h"
#include "window/tcl_interp.h"

// The selected book's cover beside the table, and the picture opened in the desktop's viewer.

void ReviewWindow::show_selected() {
  std::optional<size_t> book = selected_book();
  if (!book) {
    clear_preview("");
    show_details(std::nullopt);
    return;
  }
  // Tk also tells of a selection that this window made itself; the picture is decoded once.
  if (previewed_book_ == book) return;
  show_preview(*book);
  show_details(*book);
}

void ReviewWindow::show_details(std::optional<size_t> book) {
  // Tk's text widget ignores insert and delete while disabled, even from the program, so it is
  // enabled for the refill and locked again at the end.
  root_.call({kDetails, "configure", "-state", "normal"});
  root_.call({kDetails, "delete", "1.0", "end"});
  if (book) {
    bool first = true;
    for (const DetailLine& line : book_details(*review_, *book)) {
      if (!first) root_.call({kDetails, "insert", "end", "\n"});
      first = false;
      const char* look = line.look == RowLook::kProblem ? "problem"
                         : line.look == RowLook::kDoubt ? "doubt"
                                                        : "";
      if (line.label.empty()) {
        root_.call({kDetails, "insert", "end", line.text, "label"});
        continue;
      }
      // The inner list call puts two tags into one argument: a doubt's label carries both label
      // and doubt, its text only doubt.
      root_.call(
          {kDetails, "insert", "end", line.label + ": ", root_.call({"list", "label", look})});
      root_.call({kDetails, "insert", "end", line.text, look});
    }
  }
  root_.call({kDetails, "configure", "-state", "disabled"});
}

void ReviewWindow::show_preview(size_t book) {
  // Set before the picture is tried, so a missing or unreadable cover also counts as shown and is
  // not tried again at the next selection event.
  previewed_book_ = book;
  const BookCover& cover = review_->extraction.covers[book];
  if (!cover.match) {
    clear_preview("nincs borítókép");
    return;
  }
  std::string path = join_path(review_->image_folder, cover.entry);
  try {
    fill_photo(root_, kCoverPhoto, load_picture_fitting(path, kPreviewSize, kPreviewSize));
    root_.call({kPreviewCaption, "configure", "-text", cover.entry});
  } catch (const std::exception& failure) {
    clear_preview(cover.entry + "\n" + failure.what());
  }
}

void ReviewWindow::clear_preview(const std::string& caption) {
  fill_photo(root_, kCoverPhoto, Picture{});
  root_.call({kPreviewCaption, "configure", "-text", caption});
}

void ReviewWindow::open_selected_picture() {
  std::optional<size_t> book = selected_book();
  if (!book) return;
  const BookCover& cover = review_->extraction.covers[*book];
  if (!cover.match) return;
  desktop_.open_file(join_path(review_->image_folder, cover.entry));
}
