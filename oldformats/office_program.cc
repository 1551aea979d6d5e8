/*
 * Looks for the program in the absolute folders of PATH, then in the given folders, and returns
 * the first path that passes is_executable_file.
 */
#include "oldformats/office_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

bool is_executable_file(const std::string& path) {
  struct stat info;
  // access alone would also accept a folder that may be entered.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string find_office_program(bool search_path,
                                const std::vector<std::string>& program_folders) {
  const char* path_variable = search_path ? std::getenv("PATH") : nullptr;
  std::string_view path = path_variable != nullptr ? path_variable : "";
  while (!path.empty()) {
    size_t colon = path.find(':');
    std::string folder(path.substr(0, colon));
    // After the last entry, which has no colon behind it, the rest is empty and the loop ends.
    path = colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
    if (folder.empty() || folder[0] != '/') continue;
    for (const char* name : {"/soffice", "/libreoffice"}) {
      if (is_executable_file(folder + name)) return folder + name;
    }
  }
  for (const std::string& folder : program_folders) {
    if (is_executable_file(folder + "/soffice")) return folder + "/soffice";
  }
  return "";
}
