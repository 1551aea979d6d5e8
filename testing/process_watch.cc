/*
 * Looks through /proc to tell which processes are alive, either from a list of ids or by the
 * folder they work in. Both public queries hand their search to wait_until_empty, which repeats it
 * every 20 ms until it finds nothing or the deadline passes, and returns whatever the last search
 * found. The state letter decides whether a process counts as running.
 */
#include "testing/process_watch.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The state letter of /proc/PID/stat, which follows the command name in parentheses.
char process_state(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return '\0';
  // The command name may itself hold spaces and parentheses, so the last ')' counts: in "7 (a) b)
  // S 1" the letter two places after it is S.
  size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '\0' : line[close + 2];
}

std::vector<std::string> working_in_now(const fs::path& folder) {
  const std::string prefix = folder.string();
  std::vector<std::string> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ignored;
    // This fails for a process that has just ended or that this user may not inspect; such entries
    // are skipped.
    std::string cwd = fs::read_symlink(entry.path() / "cwd", ignored).string();
    if (ignored || !process_running(std::stoi(name))) continue;
    // The slash keeps siblings out: for /tmp/a, /tmp/a/b matches and /tmp/ab does not. The kernel
    // adds " (deleted)" to the link of a removed folder.
    if (cwd == prefix || cwd.rfind(prefix + "/", 0) == 0 || cwd == prefix + " (deleted)") {
      std::ifstream cmdline(entry.path() / "cmdline");
      std::string command;
      std::getline(cmdline, command, '\0');
      found.push_back(name + " " + command + " in " + cwd);
    }
  }
  return found;
}

template <typename Check>
auto wait_until_empty(Check check) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  auto left = check();
  while (!left.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    left = check();
  }
  return left;
}

}  // namespace

bool process_running(int pid) {
  char state = process_state(pid);
  return state != '\0' && state != 'Z' && state != 'X';
}

std::vector<int> still_running(const std::vector<int>& pids) {
  return wait_until_empty([&] {
    std::vector<int> running;
    for (int pid : pids) {
      if (process_running(pid)) running.push_back(pid);
    }
    return running;
  });
}

std::vector<std::string> processes_working_in(const fs::path& folder) {
  return wait_until_empty([&] { return working_in_now(folder); });
}
