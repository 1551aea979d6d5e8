#include "window/browser_opener.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One process's entry in /proc: whether it is there, its state letter and its parent.
struct ProcessEntry {
  bool exists = false;
  char state = '?';
  pid_t parent = 0;
};

ProcessEntry process_entry(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return {};
  // The name in parentheses may hold spaces; the fields after it do not.
  size_t name_end = line.rfind(')');
  if (name_end == std::string::npos) return {};
  std::istringstream rest(line.substr(name_end + 1));
  ProcessEntry entry;
  rest >> entry.state >> entry.parent;
  entry.exists = static_cast<bool>(rest);
  return entry;
}

// Every process whose parent is this one, running or ended and unwaited.
std::set<pid_t> children_of_this_process() {
  std::set<pid_t> children;
  for (const auto& item : fs::directory_iterator("/proc")) {
    std::string name = item.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t pid = std::stoi(name);
    ProcessEntry entry = process_entry(pid);
    if (entry.exists && entry.parent == getpid()) children.insert(pid);
  }
  return children;
}

// Puts a stand-in `xdg-open` first on PATH that records its arguments and its own process id.
class BrowserOpenerTest : public testing::Test {
 protected:
  BrowserOpenerTest() : old_path_(std::getenv("PATH")) {
    write_opener("");
    setenv("PATH", (dir.path().string() + ":" + old_path_).c_str(), 1);
  }
  ~BrowserOpenerTest() override { setenv("PATH", old_path_.c_str(), 1); }

  // The stand-in runs the shell line `then` after it made its record.
  void write_opener(const std::string& then) {
    fs::remove(dir.file("record"));
    std::ofstream script(dir.file("xdg-open"));
    script << "#!/bin/sh\n"
           << "{ echo $$; echo $#; printf '%s' \"$1\"; } > '" << dir.file("record.tmp") << "'\n"
           << "mv '" << dir.file("record.tmp") << "' '" << dir.file("record") << "'\n"
           << then << "\n";
    script.close();
    fs::permissions(dir.file("xdg-open"), fs::perms::owner_all);
  }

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

// The opener must not stay our child: it runs as long as the browser does, and a child that ends
// unwaited stays behind as our zombie. It may end as a zombie of whichever process adopted it
// (a container's init need not reap); the test waits for its end, not for its entry to go.
TEST_F(BrowserOpenerTest, LeavesNoZombie) {
  std::set<pid_t> before = children_of_this_process();
  open_in_browser("https://pelkor.hu/");
  EXPECT_EQ(children_of_this_process(), before) << "a child of open_in_browser is still ours";
  std::string record = wait_for_record();
  ASSERT_FALSE(record.empty()) << "the stand-in xdg-open left no record in "
                               << dir.file("record") << ": it did not run";
  pid_t opener = std::stoi(record);
  for (int i = 0; i < 1000; ++i) {
    ProcessEntry entry = process_entry(opener);
    if (!entry.exists) break;
    EXPECT_NE(entry.parent, getpid()) << "the opener is a child of this process";
    if (entry.state == 'Z' || entry.parent == getpid()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(children_of_this_process(), before);
}

// A page the program saved is opened as a file is, and the opener's failure comes back as text.
TEST_F(BrowserOpenerTest, WatchedOpenerTellsWhyItFailed) {
  struct Case {
    const char* name;
    const char* then;  // the stand-in's last line
    std::string failure;
  } cases[] = {
      {"opened", "exit 0", ""},
      {"no file", "exit 2", "az xdg-open nem találja a fájlt (xdg-open: 2)"},
      {"no browser", "exit 3", "nincs program, amely megnyitná (xdg-open: 3)"},
      {"failed", "exit 4", "a megnyitás nem sikerült (xdg-open: 4)"},
      {"other code", "exit 77", "az xdg-open hibával állt le (kód: 77)"},
      {"killed", "kill -9 $$", "az xdg-open leállt (jelzés: 9)"},
  };
  fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  std::set<pid_t> before = children_of_this_process();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_opener(c.then);
    // Patience far beyond what the stand-in needs: it returns when the opener ends.
    EXPECT_EQ(open_with_desktop_program_watched("-jelentés $(touch pwned).html",
                                                std::chrono::seconds(20)),
              c.failure);
    std::string record = wait_for_record();
    size_t first_line = record.find('\n');
    ASSERT_NE(first_line, std::string::npos) << record;
    EXPECT_EQ(record.substr(first_line + 1), "1\n" + dir.file("-jelentés $(touch pwned).html"));
    EXPECT_EQ(children_of_this_process(), before);
  }
  fs::current_path(previous);
  EXPECT_FALSE(fs::exists(dir.file("pwned")));
}

// An opener that keeps running (the browser it started runs in its place) has not failed: the
// watch ends with the patience and leaves the opener to init.
TEST_F(BrowserOpenerTest, WatchedOpenerStillRunningHasNotFailed) {
  write_opener("exec sleep 30");
  std::set<pid_t> before = children_of_this_process();
  EXPECT_EQ(open_with_desktop_program_watched("/tmp/jelentés.html", std::chrono::milliseconds(300)),
            "");
  EXPECT_EQ(children_of_this_process(), before);
  std::string record = wait_for_record();
  ASSERT_FALSE(record.empty());
  pid_t opener = std::stoi(record);
  ProcessEntry entry = process_entry(opener);
  EXPECT_TRUE(entry.exists);
  EXPECT_NE(entry.parent, getpid());
  kill(opener, SIGKILL);
}

TEST(WatchedOpenerWithoutOpenerTest, SaysTheOpenerIsMissing) {
  const char* old = std::getenv("PATH");
  std::string saved = old ? old : "";
  setenv("PATH", "/nonexistent", 1);
  std::set<pid_t> before = children_of_this_process();
  std::string failure =
      open_with_desktop_program_watched("/tmp/jelentés.html", std::chrono::seconds(20));
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(failure, "nem található az xdg-open program");
  EXPECT_EQ(children_of_this_process(), before);
}

// Without an opener on PATH nothing happens: no failure, no output, and no process left behind.
TEST(BrowserOpenerWithoutOpenerTest, ReturnsQuietly) {
  const char* old = std::getenv("PATH");
  std::string saved = old ? old : "";
  setenv("PATH", "/nonexistent", 1);
  std::set<pid_t> before = children_of_this_process();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(open_in_browser("https://pelkor.hu/"));
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  EXPECT_EQ(children_of_this_process(), before);
}

}  // namespace
