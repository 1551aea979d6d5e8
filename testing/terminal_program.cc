/*
 * Forks a child onto a new pseudo-terminal, turns it into the requested program and, in the
 * parent, collects terminal output until the terminal closes, an error occurs or the deadline
 * passes. The answer is typed from inside the same loop. Afterwards the child is reaped and its
 * wait status becomes the exit code.
 */
#include "testing/terminal_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

TerminalResult run_on_terminal(const std::string& program, const std::vector<std::string>& args,
                               const std::string& working_dir,
                               const std::vector<std::string>& environment,
                               const std::string& prompt, const std::string& answer) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  // argv and envp hold bare pointers into words and variables, so those vectors must not change
  // once the pointers are taken.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = environment;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  int master = -1;
  pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    // A failed chdir or execve reaches the caller as exit code 127.
    if (::chdir(working_dir.c_str()) != 0) ::_exit(127);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  TerminalResult result{-1, ""};
  bool answered = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  char buffer[4096];
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd fd{master, POLLIN, 0};
    // The 100 ms limit brings the loop back to the deadline check even while the program is
    // silent.
    int ready = ::poll(&fd, 1, 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) continue;
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Linux answers EIO once the program's side of the terminal is closed.
    if (n <= 0) break;
    result.screen.append(buffer, static_cast<size_t>(n));
    // The prompt may arrive split over several reads, so the collected screen is compared and not
    // the last piece.
    if (!answered && result.screen.ends_with(prompt)) {
      std::string line = answer + "\n";
      if (::write(master, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
      answered = true;
    }
  }
  ::close(master);
  int status;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  // A program killed at the deadline by SIGKILL (9) gives 128 + 9 = 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}
