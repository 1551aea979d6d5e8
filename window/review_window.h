#ifndef PELKOR_WINDOW_REVIEW_WINDOW_H_
#define PELKOR_WINDOW_REVIEW_WINDOW_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "review/catalogue_review.h"
#include "window/review_rows.h"

class Desktop;
class Interp;
class UploadDialog;

// The main window's fields as a check reads them.
struct CatalogueFields {
  std::string docx_path;
  std::string image_folder;
  std::string output_file;
};

// The review window "Ellenőrzés": every book of the catalogue with the cover it got and how, every
// problem at once, the selected book's cover, and what the command line's --covers-to and
// --report-html write. Not modal: the main window stays usable beside it. Its methods are the
// handlers of its buttons and bindings.
class ReviewWindow {
 public:
  static constexpr const char* kWindow = ".review";
  static constexpr const char* kTable = ".review.panes.upper.table.tree";
  static constexpr const char* kPreviewImage = ".review.panes.upper.preview.box.image";
  static constexpr const char* kPreviewCaption = ".review.panes.upper.preview.caption";
  static constexpr const char* kProblems = ".review.panes.lower.problems.text";
  // Everything known of the selected book, in full.
  static constexpr const char* kDetails = ".review.panes.lower.book.text";
  static constexpr const char* kSummary = ".review.top.summary";
  // "Csak a figyelmet érdemlők": "1" shows only the rows with a problem or a doubt.
  static constexpr const char* kAttentionSwitch = ".review.top.attention";
  static constexpr const char* kAttentionOnlyVar = "review_attention_only";
  // The pointer's "x y" within the table as the last motion over it left them.
  static constexpr const char* kPointerVar = "review_pointer";
  static constexpr const char* kHoverTipText = ".review.tip.text";
  static constexpr const char* kCoverPhoto = "review_cover";
  // The longest side of the preview, in pixels.
  static constexpr int kPreviewSize = 240;

  // `fields` gives the main window's fields when a check starts. Boxes of the main window's own
  // kind ("Hiba") are the caller's: open() is called only with both paths given.
  ReviewWindow(Interp& root, Desktop& desktop, std::function<CatalogueFields()> fields);
  ~ReviewWindow();
  ReviewWindow(const ReviewWindow&) = delete;
  ReviewWindow& operator=(const ReviewWindow&) = delete;

  // Shows the window, built afresh when it is not open and raised when it is, then checks.
  void open();
  void recheck();
  void copy_covers();
  void upload_covers();
  void save_html_report();
  void close();
  void show_selected();
  void open_selected_picture();
  void filter_rows();
  void fit_source();
  // Over the table: the whole text of the cell under the pointer, when its column cuts it.
  void hover_cell();
  void end_hover();

  // The dialog of "Feltöltés a webhelyre…", once it was opened.
  UploadDialog* upload_dialog() { return upload_dialog_.get(); }

  // The last check shown, absent when reading the catalogue failed or none ran yet.
  const std::optional<CatalogueReview>& review() const { return review_; }
  bool is_open();

 private:
  void build();
  void build_top();
  void build_table(const std::string& parent);
  void build_preview(const std::string& parent);
  void build_problems(const std::string& parent);
  void build_details(const std::string& parent);
  void build_hover_tip();
  void fit_columns();
  std::string table_font();
  void build_buttons();
  void check(const CatalogueFields& fields);
  void run_busy(const std::function<void()>& work);
  void show_review(const std::string& selected_table);
  void show_failure(const std::string& docx_path, const std::string& image_folder,
                    const std::string& failure);
  void fill_table();
  void select_book(std::optional<size_t> preferred);
  void show_details(std::optional<size_t> book);
  bool attention_only();
  void set_problems(const std::string& text);
  void set_source(const std::string& docx_path, const std::string& image_folder);
  void enable_actions(bool enabled);
  void show_preview(size_t book);
  void clear_preview(const std::string& caption);
  std::optional<size_t> selected_book();
  std::string selected_table_number();

  Interp& root_;
  Desktop& desktop_;
  std::function<CatalogueFields()> fields_;
  std::optional<CatalogueReview> review_;
  std::vector<ReviewRow> rows_;  // of review_, one per book, shown or not
  std::string source_text_;  // the line naming the document and the picture folder, unbroken
  std::string output_file_;  // the main window's import file at the last check
  std::optional<size_t> previewed_book_;
  std::unique_ptr<UploadDialog> upload_dialog_;
  bool checking_ = false;
};

#endif  // PELKOR_WINDOW_REVIEW_WINDOW_H_
