#include "window/review_window.h"

#include <exception>
#include <filesystem>

#include "review/cover_copies.h"
#include "review/html_report.h"
#include "review/report_target.h"
#include "window/busy_work.h"
#include "window/desktop.h"

// What the review writes, as the command line's --covers-to and --report-html write it: the
// covers under their cleaned names, and the page of every book beside its cover.

void ReviewWindow::copy_covers() {
  if (checking_ || !review_) return;
  std::string folder = desktop_.pick_target_folder(kWindow, "Hová kerüljenek a borítók?");
  if (folder.empty()) return;
  try {
    CoverCopyPlan plan;
    run_busy([&] {
      plan = copy_matched_covers(review_->extraction, review_->image_folder, folder);
    });
    std::string text = cover_copy_summary(plan);
    if (review_->counts.no_cover > 0) {
      // Appended piece by piece: GCC 12 warns falsely about a chain of additions under -O2.
      text += '\n';
      text += std::to_string(review_->counts.no_cover);
      text += " könyvnek nincs borítóképe, ezekhez nem került kép.";
    }
    desktop_.show_info_over(kWindow, "Kész", text);
  } catch (const std::exception& failure) {
    desktop_.show_error_over(kWindow, "Hiba történt", failure.what());
  }
}

void ReviewWindow::save_html_report() {
  if (checking_ || !review_) return;
  std::filesystem::path docx(review_->docx_path);
  std::string folder = docx.parent_path().string();
  std::string page = desktop_.pick_html_file(kWindow, "HTML jelentés mentése",
                                             folder.empty() ? "." : folder,
                                             docx.stem().string() + "-ellenőrzés.html");
  if (page.empty()) return;
  try {
    std::optional<std::string> import_file;
    if (!output_file_.empty()) import_file = output_file_;
    // Nothing was written beside the check: the page is the one of --check --report-html.
    check_report_target(page, review_->docx_path, review_->image_folder, import_file);
    std::string not_opened;
    run_busy([&] {
      write_html_report(review_->extraction, {review_->docx_path, review_->image_folder, page,
                                              std::nullopt, true});
      // The opener is given a moment to fail while the windows stay drawn.
      not_opened = desktop_.open_page(page);
    });
    if (!not_opened.empty()) {
      desktop_.show_info_over(kWindow, "Jelentés elmentve",
                              "A jelentés elmentve ide: " + page +
                                  "\nA böngésző nem nyitható meg: " + not_opened);
    }
  } catch (const std::exception& failure) {
    desktop_.show_error_over(kWindow, "Hiba történt", failure.what());
  }
}

void ReviewWindow::run_busy(const std::function<void()>& work) {
  checking_ = true;
  try {
    run_while_busy(root_, {".", kWindow}, work);
  } catch (...) {
    checking_ = false;
    throw;
  }
  checking_ = false;
}
