#include "testing/xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

extern char** environ;

namespace {

// One Xvfb for the whole process. Xvfb chooses a free display itself and tells its number
// through the descriptor given with -displayfd, so parallel test processes never collide.
class XvfbServer {
 public:
  XvfbServer() {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "Xvfb";
    const char* args[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24",  //
                          "-nolisten", "tcp", nullptr};
    int error = posix_spawnp(&pid_, program.c_str(), &actions, nullptr,
                             const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    if (error != 0) {
      close(pipe_fds[0]);
      throw std::runtime_error("cannot start Xvfb (is the xvfb package installed?)");
    }
    // Xvfb writes the number and a line feed once it accepts clients.
    std::string number;
    char c;
    while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    setenv("DISPLAY", (":" + number).c_str(), 1);
  }

  ~XvfbServer() {
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
  }

 private:
  pid_t pid_ = 0;
};

}  // namespace

void ensure_display() { static XvfbServer server; }
