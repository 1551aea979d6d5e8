// The window program as a whole: how it starts, where it finds its icon, and without a display.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "testing/run_program.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"
#include "testing/xvfb.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kProgram = PELKOR_WINDOW_PATH;

TEST(ProgramTest, WithoutDisplaySaysSoAndPointsToTheCommandLine) {
  ScopedEnv no_display("DISPLAY", std::nullopt);
  ProgramResult result = run_program(kProgram, {});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("DISPLAY"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("pelkor-xml-cli"), std::string::npos) << result.err;
}

// How a run of the window program went that the test stopped once it got where the test looks.
struct StoppedRun {
  ProgramResult result;  // exit_code 128 + SIGTERM: it was still running when stopped
  bool reached = false;  // it got there (read `watched`, or wrote a line) while running
};

// Starts the window program at `program` in `working_dir` and waits until it has read the file
// `watched` (or, when that is empty, until it has written a line to standard output), then stops
// it. It is waited for by what it does, not for a fixed time: a sanitizer build on a loaded
// machine may take many seconds to start. A minute without getting there ends the wait.
StoppedRun run_until_reached(const std::string& program, const std::string& working_dir,
                             const std::string& watched) {
  ensure_display();
  int watch = -1;
  if (!watched.empty()) {
    watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || ::inotify_add_watch(watch, watched.c_str(), IN_CLOSE_NOWRITE) < 0) {
      throw std::runtime_error("cannot watch " + watched);
    }
  }
  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);

  StoppedRun run;
  std::string* sinks[] = {&run.result.out, &run.result.err};
  pollfd fds[3] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}, {watch, POLLIN, 0}};
  auto read_ready = [&](int timeout_ms) {
    if (::poll(fds, 3, timeout_ms) <= 0) return;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
      }
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
      char events[4096];
      if (::read(watch, events, sizeof events) > 0) run.reached = true;
    }
  };
  int status = 0;
  bool ended = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    read_ready(100);
    bool wrote_a_line = run.result.out.find('\n') != std::string::npos;
    if (watched.empty() && wrote_a_line) run.reached = true;
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (ended) run.reached = false;
    if (ended || run.reached || wrote_a_line) break;
  }
  if (!ended) {
    ::kill(pid, SIGTERM);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  while (fds[0].fd >= 0 || fds[1].fd >= 0) read_ready(-1);
  if (watch >= 0) ::close(watch);
  run.result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(ProgramTest, InstalledProgramFindsItsIconInThePackageDataFolder) {
  TempDir prefix;
  fs::create_directories(prefix.path() / "bin");
  fs::create_directories(prefix.path() / "share" / "pelkor-xml");
  fs::copy_file(kProgram, prefix.file("bin/pelkor-xml"));
  fs::copy_file(source_dir() + "/resources/pelkor_x.png",
                prefix.file("share/pelkor-xml/pelkor_x.png"));
  TempDir elsewhere;

  StoppedRun installed = run_until_reached(prefix.file("bin/pelkor-xml"), elsewhere.path(),
                                           prefix.file("share/pelkor-xml/pelkor_x.png"));
  EXPECT_TRUE(installed.reached) << "the installed program did not read the package's icon while "
                                    "running\n"
                                 << installed.result.out << installed.result.err;
  EXPECT_EQ(installed.result.exit_code, 128 + SIGTERM) << installed.result.err;
  EXPECT_EQ(installed.result.out, "");

  // Started from the build folder, the program finds the icon beside it, wherever it runs.
  std::string beside = fs::path(kProgram).parent_path().string() + "/pelkor_x.png";
  StoppedRun built = run_until_reached(kProgram, elsewhere.path(), beside);
  EXPECT_TRUE(built.reached) << "the built program did not read the icon beside it\n"
                             << built.result.out << built.result.err;
  EXPECT_EQ(built.result.out, "");

  // A copy without an icon beside it looks in the working directory.
  TempDir alone;
  fs::copy_file(kProgram, alone.file("pelkor-xml"));
  fs::permissions(alone.file("pelkor-xml"), fs::perms::owner_all);
  StoppedRun copied = run_until_reached(alone.file("pelkor-xml"), elsewhere.path(), "");
  EXPECT_TRUE(copied.reached) << copied.result.err;
  EXPECT_EQ(copied.result.exit_code, 128 + SIGTERM) << copied.result.err;
  EXPECT_EQ(copied.result.out, "Ikon hiba: couldn't open \"" +
                                   fs::canonical(elsewhere.path()).string() +
                                   "/pelkor_x.png\": no such file or directory\n");
}

}  // namespace
