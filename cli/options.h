#ifndef PELKOR_CLI_OPTIONS_H_
#define PELKOR_CLI_OPTIONS_H_

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What one run of the command-line converter was asked to do.
struct CliOptions {
  std::string docx_path;
  std::string image_folder;
  std::string output_file = "import.xml";  // the window's default
  std::optional<std::string> covers_to;
  std::optional<std::string> report_html;  // the page that shows each book beside its cover
  // The web site to upload the covers to, as given (its form is checked), and how.
  std::optional<std::string> upload;
  std::optional<std::string> password_file;
  std::optional<std::string> ca_file;
  std::optional<int> connections;  // how many covers go at once, each over its own connection
  bool replace_changed = false;
  bool accept_new_host_key = false;
  bool allow_plain_ftp = false;
  bool check = false;
  bool report = false;
  bool tables = false;
  bool help = false;
  bool version = false;
};

// A command line that cannot be run; its text says why, in one line.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& reason) : std::runtime_error(reason) {}
};

// Parses the arguments after the program name. Paths are kept exactly as given. Options and
// operands may be mixed; "--" ends the options. -h and --version win over everything else.
CliOptions parse_options(const std::vector<std::string>& args);

#endif  // PELKOR_CLI_OPTIONS_H_
