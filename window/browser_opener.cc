#include "window/browser_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace {

// What became of the opener within the patience it was given.
struct OpenerOutcome {
  int start_error = 0;  // an errno value when it could not be started
  bool ended = false;
  int status = 0;  // its wait status, when it ended
};

OpenerOutcome start_opener(std::string argument, std::chrono::milliseconds patience) {
  // Everything the child needs is made before fork: only async-signal-safe calls follow it.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), argument.data(), nullptr};
  constexpr long kPollNanoseconds = 10'000'000;
  const long polls = static_cast<long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(patience).count() / kPollNanoseconds);
  // Closed on exec, so that the opener does not hold it open after the middle child is gone.
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) return {errno};

  // A middle child starts the opener, watches it for the patience given, reports, and exits; an
  // opener still running is then adopted by init, which reaps it. This process waits only for
  // the middle child.
  pid_t middle = fork();
  if (middle < 0) {
    int error = errno;
    close(channel[0]);
    close(channel[1]);
    return {error};
  }
  if (middle == 0) {
    close(channel[0]);
    OpenerOutcome outcome;
    pid_t opener;
    outcome.start_error = posix_spawnp(&opener, argv[0], nullptr, nullptr, argv, environ);
    if (outcome.start_error == 0) {
      const timespec pause = {0, kPollNanoseconds};
      for (long i = 0;; ++i) {
        int status;
        if (waitpid(opener, &status, WNOHANG) == opener) {
          outcome.ended = true;
          outcome.status = status;
          break;
        }
        if (i >= polls) break;
        nanosleep(&pause, nullptr);
      }
    }
    // Smaller than PIPE_BUF: written whole or not at all.
    ssize_t written = write(channel[1], &outcome, sizeof outcome);
    _exit(written == sizeof outcome ? 0 : 1);
  }
  close(channel[1]);
  OpenerOutcome outcome;
  ssize_t got;
  while ((got = read(channel[0], &outcome, sizeof outcome)) < 0 && errno == EINTR) {
  }
  close(channel[0]);
  int status;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  // A middle child that could not report leaves nothing known.
  if (got != sizeof outcome) return {};
  return outcome;
}

std::string failure_text(const OpenerOutcome& outcome) {
  if (outcome.start_error == ENOENT) return "nem található az xdg-open program";
  if (outcome.start_error != 0) {
    return "az xdg-open nem indítható (" + std::generic_category().message(outcome.start_error) +
           ")";
  }
  if (!outcome.ended) return {};
  if (WIFSIGNALED(outcome.status)) {
    return "az xdg-open leállt (jelzés: " + std::to_string(WTERMSIG(outcome.status)) + ")";
  }
  int code = WIFEXITED(outcome.status) ? WEXITSTATUS(outcome.status) : 0;
  // The exit codes xdg-open documents.
  switch (code) {
    case 0: return {};
    case 2: return "az xdg-open nem találja a fájlt (xdg-open: 2)";
    case 3: return "nincs program, amely megnyitná (xdg-open: 3)";
    case 4: return "a megnyitás nem sikerült (xdg-open: 4)";
  }
  return "az xdg-open hibával állt le (kód: " + std::to_string(code) + ")";
}

std::string absolute_or_as_given(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

}  // namespace

void open_in_browser(const std::string& url) { start_opener(url, {}); }

void open_with_desktop_program(const std::string& path) {
  start_opener(absolute_or_as_given(path), {});
}

std::string open_with_desktop_program_watched(const std::string& path,
                                              std::chrono::milliseconds patience) {
  return failure_text(start_opener(absolute_or_as_given(path), patience));
}
