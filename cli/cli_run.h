#ifndef PELKOR_CLI_CLI_RUN_H_
#define PELKOR_CLI_CLI_RUN_H_

#include <ostream>
#include <string>
#include <vector>

// Exit codes of the command-line converter.
enum ExitCode { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

// One run of pelkor-xml-cli with the arguments after the program name. Results go to `out`;
// failure texts, unchanged, and usage errors go to `err`.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

#endif  // PELKOR_CLI_CLI_RUN_H_
