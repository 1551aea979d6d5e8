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
};

#endif  // PELKOR_WINDOW_DESKTOP_H_
