#include "window/browser_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace {

void start_opener(std::string argument) {
  // Everything the child needs is made before fork: only the child's spawn and exit follow it.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), argument.data(), nullptr};

  // A middle child starts the opener and exits at once, so the opener is adopted by init, which
  // reaps it; this process waits only for the middle child, which takes no time.
  pid_t middle = fork();
  if (middle < 0) return;
  if (middle == 0) {
    pid_t opener;
    posix_spawnp(&opener, argv[0], nullptr, nullptr, argv, environ);
    _exit(0);
  }
  int status;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

void open_in_browser(const std::string& url) { start_opener(url); }

void open_with_desktop_program(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  start_opener(error ? path : absolute.string());
}
