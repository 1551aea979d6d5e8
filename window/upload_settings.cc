#include "window/upload_settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "base/failure.h"
#include "base/file_error.h"
#include "base/file_replacement.h"
#include "upload/site_connection.h"

namespace {

const char kAddressKey[] = "upload_address=";
const char kConnectionsKey[] = "upload_connections=";

std::string settings_file() { return settings_folder() + "/upload.conf"; }

// What follows `key` on the file's first line that begins with it; nothing when no line does or
// the file cannot be read.
std::optional<std::string> setting(const std::string& key) {
  std::ifstream in(settings_file());
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(key)) return line.substr(key.size());
  }
  return std::nullopt;
}

// Makes the folder and the ones above it, each for the user alone when new.
void make_folders(const std::string& path) {
  // Starting at 1 skips the root slash: /a/b gives /a, then /a/b once find returns npos.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      throw Failure("A beállítások mappája nem hozható létre: " + folder + "\n" +
                    file_error_cause(errno));
    }
    if (slash == std::string::npos) return;
  }
}

}  // namespace

std::string settings_folder() {
  // The XDG rules: a relative XDG_CONFIG_HOME is ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/pelkor-xml";
  const char* home = std::getenv("HOME");
  std::string home_folder = home != nullptr && home[0] == '/' ? home : "";
  if (home_folder.empty()) {
    // Without an absolute HOME, the user database supplies the folder.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr) home_folder = entry->pw_dir;
  }
  return home_folder + "/.config/pelkor-xml";
}

std::string load_upload_address() { return setting(kAddressKey).value_or(""); }

void save_upload_address(const std::string& address) {
  std::string folder = settings_folder();
  make_folders(folder);
  std::string file = settings_file();
  // A new file is the user's alone; the replacement keeps these bits.
  if (::access(file.c_str(), F_OK) != 0) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  std::string contents = std::string(kAddressKey) + address + "\n";
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(kAddressKey)) contents += line + "\n";
  }
  in.close();
  replace_file_contents(file, contents, "A beállítások fájlja");
}

int load_upload_connections() {
  std::optional<std::string> value = setting(kConnectionsKey);
  if (!value || value->empty() || value->size() > 2 ||
      value->find_first_not_of("0123456789") != std::string::npos) {
    return ConnectOptions::kDefaultConnections;
  }
  return std::clamp(std::stoi(*value), 1, static_cast<int>(ConnectOptions::kMostConnections));
}
