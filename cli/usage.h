#ifndef PELKOR_CLI_USAGE_H_
#define PELKOR_CLI_USAGE_H_

#include <string>

// The texts the command-line converter prints about itself.

// Two lines for standard error after a usage error.
std::string short_usage();

// The full help of -h and --help.
std::string help_text();

// The line of --version.
std::string version_text();

#endif  // PELKOR_CLI_USAGE_H_
