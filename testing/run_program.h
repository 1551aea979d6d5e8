#ifndef PELKOR_TESTING_RUN_PROGRAM_H_
#define PELKOR_TESTING_RUN_PROGRAM_H_

#include <optional>
#include <string>
#include <vector>

// What a finished program left behind.
struct ProgramResult {
  int exit_code;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// Runs `program` with `args` (argument vector, no shell), standard input from /dev/null, and
// captures both output streams whole. `working_dir`, when not empty, is its current folder;
// `environment`, when given, is its whole environment ("NAME=value" each) instead of this one's.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::string& working_dir = "",
                          const std::optional<std::vector<std::string>>& environment = {});

#endif  // PELKOR_TESTING_RUN_PROGRAM_H_
