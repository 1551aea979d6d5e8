#ifndef PELKOR_TESTING_WINDOW_FIXTURE_H_
#define PELKOR_TESTING_WINDOW_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testing/recording_desktop.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"
#include "testing/working_dir.h"
#include "testing/xvfb.h"
#include "window/app.h"
#include "window/tcl_interp.h"

// The real main window on an Xvfb display of its own, with the recording desktop and
// its diagnostics captured. The working directory is a fresh folder holding the icon, unless a
// test removes it before calling open().
class WindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ensure_display(); }

  WindowTest() : working_dir_(dir.path()) {
    std::filesystem::copy_file(source_dir() + "/resources/pelkor_x.png", dir.file("pelkor_x.png"));
  }

  void open() {
    // The tests' own program lies in the build folder beside the icon: the window under test
    // knows no program file and looks in its working directory only.
    app = std::make_unique<App>(interp, desktop, diagnostics, "");
    tk({"update"});
  }
  void SetUp() override { open(); }

  std::string tk(const std::vector<std::string>& words) { return interp.call(words); }
  // One option of `grid info`, `pack info` and the like.
  std::string info(const std::string& manager, const std::string& path, const std::string& key) {
    return tk({"dict", "get", tk({manager, "info", path}), key});
  }
  void click(const std::string& path) {
    tk({"event", "generate", path, "<ButtonPress-1>", "-x", "2", "-y", "2"});
    tk({"event", "generate", path, "<ButtonRelease-1>", "-x", "2", "-y", "2"});
    tk({"update"});
  }

  TempDir dir;
  Interp interp;
  RecordingDesktop desktop;
  std::ostringstream diagnostics;
  std::unique_ptr<App> app;

 private:
  WorkingDir working_dir_;
};

#endif  // PELKOR_TESTING_WINDOW_FIXTURE_H_
