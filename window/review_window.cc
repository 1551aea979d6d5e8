#include "window/review_window.h"

#include <exception>

#include "base/failure.h"
#include "window/desktop.h"
#include "window/member_commands.h"
#include "window/tcl_interp.h"
#include "window/upload_dialog.h"

namespace {

const MemberCommand kCommands[] = {
    {"review_recheck", run_member<ReviewWindow, &ReviewWindow::recheck>},
    {"review_copy_covers", run_member<ReviewWindow, &ReviewWindow::copy_covers>},
    {"review_upload_covers", run_member<ReviewWindow, &ReviewWindow::upload_covers>},
    {"review_save_report", run_member<ReviewWindow, &ReviewWindow::save_html_report>},
    {"review_close", run_member<ReviewWindow, &ReviewWindow::close>},
    {"review_show_selected", run_member<ReviewWindow, &ReviewWindow::show_selected>},
    {"review_open_picture", run_member<ReviewWindow, &ReviewWindow::open_selected_picture>},
    {"review_filter", run_member<ReviewWindow, &ReviewWindow::filter_rows>},
    {"review_fit_source", run_member<ReviewWindow, &ReviewWindow::fit_source>},
    {"review_hover", run_member<ReviewWindow, &ReviewWindow::hover_cell>},
    {"review_hover_end", run_member<ReviewWindow, &ReviewWindow::end_hover>},
};

}  // namespace

ReviewWindow::ReviewWindow(Interp& root, Desktop& desktop, std::function<CatalogueFields()> fields)
    : root_(root), desktop_(desktop), fields_(std::move(fields)) {
  create_member_commands(root_.raw(), kCommands, this);
}

ReviewWindow::~ReviewWindow() {
  delete_member_commands(root_.raw(), kCommands);
}

bool ReviewWindow::is_open() {
  try {
    return root_.call({"winfo", "exists", kWindow}) == "1";
  } catch (const Failure&) {
    return false;  // the main window is gone, and Tk with it
  }
}

void ReviewWindow::open() {
  if (checking_) return;
  if (is_open()) {
    root_.call({"wm", "deiconify", kWindow});
    root_.call({"raise", kWindow});
  } else {
    build();
  }
  check(fields_());
}

void ReviewWindow::recheck() {
  if (checking_) return;
  CatalogueFields fields = fields_();
  // The same refusal as the main window's, over this window.
  if (fields.docx_path.empty() || fields.image_folder.empty()) {
    desktop_.show_error_over(kWindow, "Hiba", "Válaszd ki a fájlt és a mappát!");
    return;
  }
  check(fields);
}

void ReviewWindow::close() {
  if (is_open()) root_.call({"destroy", kWindow});
}

// Reading a large catalogue takes a while: it runs beside the event loop, so that both windows
// stay drawn and show that they are busy, instead of freezing.
void ReviewWindow::check(const CatalogueFields& fields) {
  std::string selected = selected_table_number();
  output_file_ = fields.output_file;
  std::optional<CatalogueReview> result;
  std::string failure;
  run_busy([&] {
    try {
      result = review_catalogue(fields.docx_path, fields.image_folder);
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  review_ = std::move(result);
  rows_ = review_ ? review_rows(*review_) : std::vector<ReviewRow>{};
  previewed_book_.reset();
  // Closed while the check ran: nothing left to show it in.
  if (!is_open()) return;
  if (review_) {
    show_review(selected);
  } else {
    show_failure(fields.docx_path, fields.image_folder, failure);
  }
}
