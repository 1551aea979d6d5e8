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
    std::string kind;  // "error" or "info"
    std::string title;
    std::string text;
    bool operator==(const Box&) const = default;
  };

  std::string docx_answer;
  std::string folder_answer;
  int pickers_opened = 0;
  std::vector<Box> boxes;
  std::vector<std::string> opened_urls;

  std::string pick_docx() override {
    ++pickers_opened;
    return docx_answer;
  }
  std::string pick_folder() override {
    ++pickers_opened;
    return folder_answer;
  }
  void show_error(const std::string& title, const std::string& text) override {
    boxes.push_back({"error", title, text});
  }
  void show_info(const std::string& title, const std::string& text) override {
    boxes.push_back({"info", title, text});
  }
  void open_url(const std::string& url) override { opened_urls.push_back(url); }
};

#endif  // PELKOR_TESTING_RECORDING_DESKTOP_H_
