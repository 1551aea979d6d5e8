#ifndef PELKOR_TESTING_UPLOAD_TEST_SUPPORT_H_
#define PELKOR_TESTING_UPLOAD_TEST_SUPPORT_H_

#include <sys/stat.h>
#include <utime.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/failure.h"
#include "review/named_covers.h"
#include "testing/temp_dir.h"

extern char** environ;

// Bytes that look like nothing in particular, `size` of them, different for each `seed`.
inline std::string picture_bytes(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * (seed * 2 + 7)) ^ (i >> 9));
  return bytes;
}

// A picture of the cover folder `folder`, written with `content`, as named_covers() gives it.
inline NamedCover write_cover(const std::string& folder, const std::string& entry,
                              const std::string& name, const std::string& content) {
  std::filesystem::create_directories(folder);
  std::string source = folder + "/" + entry;
  write_file(source, content);
  struct stat st;
  ::stat(source.c_str(), &st);
  return {entry, name, source, static_cast<uint64_t>(st.st_size), st.st_mtim.tv_sec};
}

// Gives the picture another modification time, as a copy from a camera or an archive keeps.
inline void set_picture_time(NamedCover& cover, int64_t seconds) {
  utimbuf times{static_cast<time_t>(seconds), static_cast<time_t>(seconds)};
  ::utime(cover.source.c_str(), &times);
  cover.modified = seconds;
}

// Seconds since `start`, for a bound on a wait that must end.
inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The names in a folder, hidden ones too; empty when it does not exist.
inline std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// This process's environment for a client that must read nothing of the real user: HOME and
// XDG_CONFIG_HOME point into the test's folder, and the SSH agent is not offered.
inline std::vector<std::string> client_environment(const std::string& home,
                                                   const std::string& config_home) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string variable = *entry;
    if (variable.starts_with("HOME=") || variable.starts_with("XDG_CONFIG_HOME=") ||
        variable.starts_with("SSH_AUTH_SOCK=") || variable.starts_with("SSH_AGENT_PID=")) {
      continue;
    }
    variables.push_back(variable);
  }
  variables.push_back("HOME=" + home);
  variables.push_back("XDG_CONFIG_HOME=" + config_home);
  return variables;
}

// The text of the Failure that `action` throws, or "(no failure)".
inline std::string failure_text(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "(no failure)";
}

// "Mégse" pressed 300 ms from now on a thread of its own, as a user would while the upload waits;
// nothing when not `armed`. join() waits for the press, as the end of the scope does.
class CancelLater {
 public:
  CancelLater(std::atomic<bool>& cancel, bool armed = true)
      : thread_([&cancel, armed] {
          if (!armed) return;
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          cancel = true;
        }) {}
  ~CancelLater() { join(); }
  CancelLater(const CancelLater&) = delete;
  CancelLater& operator=(const CancelLater&) = delete;
  void join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

#endif  // PELKOR_TESTING_UPLOAD_TEST_SUPPORT_H_
