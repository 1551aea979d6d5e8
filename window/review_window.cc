#include "window/review_window.h"

#include <tcl.h>

#include <exception>

#include "base/failure.h"
#include "window/desktop.h"
#include "window/tcl_interp.h"
#include "window/tcl_text.h"

namespace {

// A Tcl command that runs one handler of the review window given as its client data. No exception
// may cross Tcl's C frames.
template <void (ReviewWindow::*handler)()>
int run_handler(ClientData window, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
  try {
    (static_cast<ReviewWindow*>(window)->*handler)();
    return TCL_OK;
  } catch (const std::exception& failure) {
    Tcl_SetObjResult(interp, new_text_obj(failure.what()));
    return TCL_ERROR;
  }
}

struct Handler {
  const char* command;
  Tcl_ObjCmdProc* proc;
};

// The scripts of the window's buttons and bindings are these bare names and never hold user text.
const Handler kHandlers[] = {
    {"review_recheck", run_handler<&ReviewWindow::recheck>},
    {"review_copy_covers", run_handler<&ReviewWindow::copy_covers>},
    {"review_save_report", run_handler<&ReviewWindow::save_html_report>},
    {"review_close", run_handler<&ReviewWindow::close>},
    {"review_show_selected", run_handler<&ReviewWindow::show_selected>},
    {"review_open_picture", run_handler<&ReviewWindow::open_selected_picture>},
};

}  // namespace

ReviewWindow::ReviewWindow(Interp& root, Desktop& desktop, std::function<CatalogueFields()> fields)
    : root_(root), desktop_(desktop), fields_(std::move(fields)) {
  register_handlers();
}

ReviewWindow::~ReviewWindow() {
  for (const Handler& handler : kHandlers) Tcl_DeleteCommand(root_.raw(), handler.command);
}

void ReviewWindow::register_handlers() {
  for (const Handler& handler : kHandlers)
    Tcl_CreateObjCommand(root_.raw(), handler.command, handler.proc, this, nullptr);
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
  previewed_book_.reset();
  // Closed while the check ran: nothing left to show it in.
  if (!is_open()) return;
  if (review_) {
    show_review(selected);
  } else {
    show_failure(fields.docx_path, fields.image_folder, failure);
  }
}
