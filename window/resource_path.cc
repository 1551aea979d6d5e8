#include "window/resource_path.h"

#include <filesystem>
#include <system_error>

#include "base/failure.h"

namespace fs = std::filesystem;

namespace {

// The package data folder of an installed program, or the empty text when `program_file` is not
// an installed program's file.
std::string package_data_folder(const std::string& program_file) {
  if (program_file.empty()) return "";
  fs::path bin = fs::path(program_file).parent_path();
  if (bin.filename() != "bin") return "";
  fs::path data = bin.parent_path() / "share" / "pelkor-xml";
  std::error_code error;
  if (!fs::is_directory(data, error)) return "";
  return data.string();
}

// `folder` and `name` joined by one "/".
std::string resource_in(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

std::string resource_path_for(const std::string& program_file, const std::string& working_dir,
                              const std::string& relative_path) {
  std::string data = package_data_folder(program_file);
  return resource_in(data.empty() ? working_dir : data, relative_path);
}

std::string resource_path(const std::string& relative_path) {
  std::error_code error;
  // When the program's own file cannot be learned, it counts as not installed.
  std::string program_file = fs::read_symlink("/proc/self/exe", error).string();
  if (error) program_file.clear();
  std::string data = package_data_folder(program_file);
  if (!data.empty()) return resource_in(data, relative_path);
  fs::path working_dir = fs::current_path(error);
  if (error) throw Failure("getcwd: " + error.message());
  return resource_in(working_dir.string(), relative_path);
}
