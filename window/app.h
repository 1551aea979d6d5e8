#ifndef PELKOR_WINDOW_APP_H_
#define PELKOR_WINDOW_APP_H_

#include <iostream>
#include <memory>
#include <ostream>
#include <string>

#include "window/resource_path.h"

class Desktop;
class Interp;
class ReviewWindow;
struct DialogLook;

// The main window, built on the root window "." of `root`. Its methods are the handlers of its
// buttons and links. The three fields live in the Tcl variables named below, bound to their
// entries, so a picker setting one shows in its entry and typing in an entry changes the field.
class App {
 public:
  static constexpr const char* kDocxPathVar = "docx_path";
  static constexpr const char* kImgPathVar = "img_path";
  static constexpr const char* kXmlNameVar = "xml_name";
  // The icon picture's Tk name; when loading it failed no image of that name exists.
  static constexpr const char* kIconImage = "pelkor_icon";

  // Diagnostics ("Ikon hiba: ..." and "Logó betöltési hiba: ...") go to `diagnostics`. The icon
  // is looked for as resource_path() looks for it for the program `program_file`.
  App(Interp& root, Desktop& desktop, std::ostream& diagnostics = std::cout,
      std::string program_file = running_program_file());
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  void browse_docx();
  void browse_images();
  void run_process();
  void show_info();
  void show_about();
  void show_review();
  void open_project_page();

  std::string docx_path();
  std::string img_path();
  std::string xml_name();
  const std::string& icon_path() const { return icon_path_; }
  // The icon picture's name, or the empty text when it could not be loaded.
  const std::string& img() const { return img_; }
  const std::string& start_btn() const { return start_btn_; }
  ReviewWindow& review() { return *review_; }

 private:
  void load_icon();
  void build_form();
  void build_links();
  void open_dialog(const DialogLook& look);

  Interp& root_;
  Desktop& desktop_;
  std::ostream& diagnostics_;
  std::string program_file_;
  std::string icon_path_;
  std::string img_;
  std::string start_btn_;
  std::unique_ptr<ReviewWindow> review_;
  int dialogs_opened_ = 0;
  bool dialog_pending_ = false;  // a dialog is shown but does not hold the grab yet
  bool running_ = false;         // a run goes on beside the event loop
};

#endif  // PELKOR_WINDOW_APP_H_
