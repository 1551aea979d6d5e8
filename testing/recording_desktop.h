#ifndef PELKOR_TESTING_RECORDING_DESKTOP_H_
#define PELKOR_TESTING_RECORDING_DESKTOP_H_

#include <string>
#include <vector>

#include "window/desktop.h"

// Stands in for the desktop's modal boxes: pickers answer what the test set (the empty text is a
// cancel), and every box and opened address is recorded in order.
class RecordingDesktop : public Desktop {
 public:
  struct Box {
    std::string kind;  // "error", "info" or "question"
    std::string title;
    std::string text;
    bool operator==(const Box&) const = default;
  };

  std::string docx_answer;
  std::string folder_answer;
  std::string target_folder_answer;
  std::string html_file_answer;
  int pickers_opened = 0;
  // The last save picker's offer: its folder and its name.
  std::string html_file_offered_folder;
  std::string html_file_offered_name;
  std::vector<Box> boxes;
  // The window each box of `boxes` was shown over: "." for the main window's.
  std::vector<std::string> box_parents;
  // The answers to the questions asked, in order; a question beyond them is answered no.
  std::vector<bool> yes_no_answers;
  std::vector<std::string> opened_urls;
  // Files opened with the desktop's program, pages included.
  std::vector<std::string> opened_files;
  // What open_page answers: why the page could not be opened, or the empty text.
  std::string page_failure;

  std::string pick_docx() override {
    ++pickers_opened;
    return docx_answer;
  }
  std::string pick_folder() override {
    ++pickers_opened;
    return folder_answer;
  }
  void show_error(const std::string& title, const std::string& text) override {
    show_error_over(".", title, text);
  }
  void show_info(const std::string& title, const std::string& text) override {
    show_info_over(".", title, text);
  }
  void open_url(const std::string& url) override { opened_urls.push_back(url); }
  void show_error_over(const std::string& parent, const std::string& title,
                       const std::string& text) override {
    boxes.push_back({"error", title, text});
    box_parents.push_back(parent);
  }
  void show_info_over(const std::string& parent, const std::string& title,
                      const std::string& text) override {
    boxes.push_back({"info", title, text});
    box_parents.push_back(parent);
  }
  bool ask_yes_no_over(const std::string& parent, const std::string& title,
                       const std::string& text) override {
    boxes.push_back({"question", title, text});
    box_parents.push_back(parent);
    size_t asked = 0;
    for (const Box& box : boxes) asked += box.kind == "question";
    return asked <= yes_no_answers.size() && yes_no_answers[asked - 1];
  }
  std::string pick_target_folder(const std::string&, const std::string&) override {
    ++pickers_opened;
    return target_folder_answer;
  }
  std::string pick_html_file(const std::string&, const std::string&,
                             const std::string& initial_folder,
                             const std::string& initial_name) override {
    ++pickers_opened;
    html_file_offered_folder = initial_folder;
    html_file_offered_name = initial_name;
    return html_file_answer;
  }
  void open_file(const std::string& path) override { opened_files.push_back(path); }
  std::string open_page(const std::string& path) override {
    opened_files.push_back(path);
    return page_failure;
  }
};

#endif  // PELKOR_TESTING_RECORDING_DESKTOP_H_
