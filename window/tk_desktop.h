/*
 * Turns the Desktop calls into Tk commands on one interpreter: each box's text first passes
 * box_text(), and each picker hands back Tk's own answer, empty when the user cancels.
 */
#ifndef PELKOR_WINDOW_TK_DESKTOP_H_
#define PELKOR_WINDOW_TK_DESKTOP_H_

#include "window/desktop.h"

class Interp;

// Tk's standard pickers and message boxes, and xdg-open for the browser.
class TkDesktop : public Desktop {
 public:
  explicit TkDesktop(Interp& interp) : interp_(interp) {}

  std::string pick_docx() override;
  std::string pick_folder() override;
  void show_error(const std::string& title, const std::string& text) override;
  void show_info(const std::string& title, const std::string& text) override;
  void open_url(const std::string& url) override;
  void show_error_over(const std::string& parent, const std::string& title,
                       const std::string& text) override;
  void show_info_over(const std::string& parent, const std::string& title,
                      const std::string& text) override;
  // True only when Tk answers exactly "yes".
  bool ask_yes_no_over(const std::string& parent, const std::string& title,
                       const std::string& text) override;
  std::string pick_target_folder(const std::string& parent, const std::string& title) override;
  std::string pick_html_file(const std::string& parent, const std::string& title,
                             const std::string& initial_folder,
                             const std::string& initial_name) override;
  void open_file(const std::string& path) override;
  // Unlike open_file(), goes through the watched call with a limit of two seconds and passes its
  // text back.
  std::string open_page(const std::string& path) override;

 private:
  // `text` with its long paths broken where the box can wrap them.
  std::string box_text(const std::string& text);

  // Held by reference, so the interpreter must outlive this object.
  Interp& interp_;
};

#endif  // PELKOR_WINDOW_TK_DESKTOP_H_
