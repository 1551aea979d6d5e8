#ifndef PELKOR_WINDOW_DESKTOP_H_
#define PELKOR_WINDOW_DESKTOP_H_

#include <string>

// The desktop's own modal pickers and message boxes and its web browser. Abstract so that the
// window's handlers run for real in tests while a fake stands in for the boxes that would wait.
class Desktop {
 public:
  virtual ~Desktop() = default;

  // The picked path, or the empty text when the user cancelled.
  virtual std::string pick_docx() = 0;
  virtual std::string pick_folder() = 0;

  virtual void show_error(const std::string& title, const std::string& text) = 0;
  virtual void show_info(const std::string& title, const std::string& text) = 0;

  // Opens `url` in the user's browser without waiting; whether that worked is not reported.
  virtual void open_url(const std::string& url) = 0;

  // For the program's other windows: the same boxes, and pickers for what they write, shown over
  // the window `parent` (a Tk path) rather than over the main window.
  virtual void show_error_over(const std::string& parent, const std::string& title,
                               const std::string& text) = 0;
  virtual void show_info_over(const std::string& parent, const std::string& title,
                              const std::string& text) = 0;
  // A question over `parent` answered with yes or no: true for yes.
  virtual bool ask_yes_no_over(const std::string& parent, const std::string& title,
                               const std::string& text) = 0;
  // A folder to copy into, which need not exist yet; the empty text when cancelled.
  virtual std::string pick_target_folder(const std::string& parent, const std::string& title) = 0;
  // A name to save an HTML page as, offered `initial_name` in `initial_folder`; the empty text
  // when cancelled. The picker asks before an existing file is replaced.
  virtual std::string pick_html_file(const std::string& parent, const std::string& title,
                                     const std::string& initial_folder,
                                     const std::string& initial_name) = 0;

  // Opens a file with the desktop's program for its type (a picture in the image viewer, a page
  // in the browser) without waiting; whether that worked is not reported.
  virtual void open_file(const std::string& path) = 0;
  // The same for a page the program has just saved, whose reader must learn where it went if no
  // browser shows it: waits a short while for the opener to fail and returns why it could not
  // open the page (Hungarian), or the empty text. Touches no Tcl, so it may run beside the event
  // loop.
  virtual std::string open_page(const std::string& path) = 0;
};

#endif  // PELKOR_WINDOW_DESKTOP_H_
