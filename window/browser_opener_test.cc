#include "window/browser_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Puts a stand-in `xdg-open` first on PATH that records its arguments and its own process id.
class BrowserOpenerTest : public testing::Test {
 protected:
  BrowserOpenerTest() : old_path_(std::getenv("PATH")) {
    std::ofstream script(dir.file("xdg-open"));
    script << "#!/bin/sh\n"
           << "{ echo $$; echo $#; printf '%s' \"$1\"; } > '" << dir.file("record.tmp") << "'\n"
           << "mv '" << dir.file("record.tmp") << "' '" << dir.file("record") << "'\n";
    script.close();
    fs::permissions(dir.file("xdg-open"), fs::perms::owner_all);
    setenv("PATH", (dir.path().string() + ":" + old_path_).c_str(), 1);
  }
  ~BrowserOpenerTest() override { setenv("PATH", old_path_.c_str(), 1); }

  // The record of the opener's one run: its process id, then its argument count and first argument.
  std::string wait_for_record() {
    for (int i = 0; i < 500 && !fs::exists(dir.file("record")); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir.file("record"));
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  TempDir dir;

 private:
  std::string old_path_;
};

TEST_F(BrowserOpenerTest, AddressIsOneArgumentAndNoShellRunsIt) {
  const std::string url = "https://pelkor.hu/a b;touch pwned $(touch pwned2) `touch pwned3` 'x\" 📚";
  open_in_browser(url);
  std::string record = wait_for_record();
  size_t first_line = record.find('\n');
  ASSERT_NE(first_line, std::string::npos) << record;
  EXPECT_EQ(record.substr(first_line + 1), "1\n" + url);
  for (const char* name : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(fs::exists(name)) << name;
}

TEST_F(BrowserOpenerTest, FileIsOneAbsolutePath) {
  fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  open_with_desktop_program("-borító $(touch pwned).jpg");
  fs::current_path(previous);
  std::string record = wait_for_record();
  size_t first_line = record.find('\n');
  ASSERT_NE(first_line, std::string::npos) << record;
  EXPECT_EQ(record.substr(first_line + 1), "1\n" + dir.file("-borító $(touch pwned).jpg"));
  EXPECT_FALSE(fs::exists(dir.file("pwned")));
}

TEST_F(BrowserOpenerTest, LeavesNoZombie) {
  open_in_browser("https://pelkor.hu/");
  std::string record = wait_for_record();
  pid_t opener = std::stoi(record);
  // The opener is not our child: once it ends, its process entry goes without our waiting. A child
  // of ours would stay behind as a zombie whose parent is this process.
  std::string stat_path = "/proc/" + std::to_string(opener) + "/stat";
  for (int i = 0; i < 500 && fs::exists(stat_path); ++i) {
    std::ifstream stat(stat_path);
    std::string pid, name, state;
    pid_t parent = 0;
    stat >> pid >> name >> state >> parent;
    if (stat) {
      EXPECT_NE(parent, getpid());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(fs::exists(stat_path));
}

TEST(BrowserOpenerWithoutOpenerTest, ReturnsQuietly) {
  const char* old = std::getenv("PATH");
  std::string saved = old ? old : "";
  setenv("PATH", "/nonexistent", 1);
  open_in_browser("https://pelkor.hu/");
  setenv("PATH", saved.c_str(), 1);
}

}  // namespace
