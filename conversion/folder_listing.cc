#include "conversion/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "base/failure.h"
#include "base/utf8.h"

namespace {

std::string listing_cause(int error) {
  switch (error) {
    case ENOTDIR: return "ez nem mappa, hanem fájl.";
    case EACCES: return "nincs jogosultság a mappa olvasásához.";
    case ENOENT: return "a mappa nem létezik.";
    case ELOOP: return "túl sok szimbolikus link követi egymást (hurok).";
    case EMFILE: case ENFILE: return "túl sok megnyitott fájl.";
    default: return std::string("rendszerhiba: ") + std::strerror(error) + ".";
  }
}

[[noreturn]] void fail_listing(const std::string& path, int error) {
  throw Failure("A képek mappája nem olvasható: " + path + "\n" + listing_cause(error));
}

}  // namespace

bool path_exists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> list_folder(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) fail_listing(path, errno);
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    names.push_back(sanitize_utf8(name));
  }
  int error = errno;
  ::closedir(dir);
  if (error != 0) fail_listing(path, error);
  return names;
}
