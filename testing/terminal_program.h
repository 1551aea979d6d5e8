#ifndef PELKOR_TESTING_TERMINAL_PROGRAM_H_
#define PELKOR_TESTING_TERMINAL_PROGRAM_H_

#include <string>
#include <vector>

// What a program run on a terminal of its own left behind.
struct TerminalResult {
  int exit_code;       // the exit status, or 128 + the signal that ended it
  std::string screen;  // everything it wrote to the terminal, echo included, as the terminal
                       // gave it (line feeds as "\r\n")
};

// Runs `program` with `args` (argument vector, no shell) on a new pseudo-terminal, which is its
// standard input and output and its controlling terminal (/dev/tty), in `working_dir` with
// `environment` as its whole environment. Once the screen ends with `prompt`, `answer` and a
// line feed are typed, once. Ends the program after 60 seconds.
TerminalResult run_on_terminal(const std::string& program, const std::vector<std::string>& args,
                               const std::string& working_dir,
                               const std::vector<std::string>& environment,
                               const std::string& prompt, const std::string& answer);

#endif  // PELKOR_TESTING_TERMINAL_PROGRAM_H_
