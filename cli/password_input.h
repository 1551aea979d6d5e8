#ifndef PELKOR_CLI_PASSWORD_INPUT_H_
#define PELKOR_CLI_PASSWORD_INPUT_H_

#include <string>

// Where the command line takes a password from: never its arguments or the environment, which
// other users and logs may see.

// The first line of `path`, without its line end. Refused, with a Failure that names the file,
// unless it is a regular file of this user that no one else may read or write (chmod 600), and
// unless it holds a password.
std::string read_password_file(const std::string& path);

// Asks on the controlling terminal, with `prompt` and without echo, and gives the line typed;
// the empty text when there is no terminal. Echo comes back also when the user breaks off.
std::string ask_password_on_terminal(const std::string& prompt);

#endif  // PELKOR_CLI_PASSWORD_INPUT_H_
