/*
 * Turns a resource's relative name into a full path by trying folders in a fixed order: the
 * package data folder, the program's own folder, then the working directory. Both lookups share
 * the first two steps and differ only in where the working directory comes from. An empty folder
 * name means "not found" between the steps.
 */
#include "window/resource_path.h"

#include <filesystem>
#include <system_error>

#include "base/failure.h"

namespace fs = std::filesystem;

namespace {

// The package data folder of an installed program, or the program's own folder when it holds
// `relative_path`; the empty text when neither.
std::string program_resources(const std::string& program_file, const std::string& relative_path) {
  if (program_file.empty()) return "";
  fs::path folder = fs::path(program_file).parent_path();
  std::error_code error;
  // For /opt/x/bin/prog this gives /opt/x/share/pelkor-xml. Only the folder is tested, so a file
  // absent from it still gets a path there.
  if (folder.filename() == "bin") {
    fs::path data = folder.parent_path() / "share" / "pelkor-xml";
    if (fs::is_directory(data, error)) return data.string();
  }
  if (fs::exists(folder / relative_path, error)) return folder.string();
  return "";
}

// `folder` and `name` joined by one "/".
std::string resource_in(const std::string& folder, const std::string& name) {
  // Keeps the root folder "/" from giving "//name".
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

std::string running_program_file() {
  std::error_code error;
  std::string program_file = fs::read_symlink("/proc/self/exe", error).string();
  return error ? "" : program_file;
}

std::string resource_path_for(const std::string& program_file, const std::string& working_dir,
                              const std::string& relative_path) {
  std::string folder = program_resources(program_file, relative_path);
  return resource_in(folder.empty() ? working_dir : folder, relative_path);
}

std::string resource_path(const std::string& relative_path, const std::string& program_file) {
  std::string folder = program_resources(program_file, relative_path);
  if (!folder.empty()) return resource_in(folder, relative_path);
  std::error_code error;
  // Asked for only now, so an unreadable working directory does no harm to a program whose
  // resources were already found.
  fs::path working_dir = fs::current_path(error);
  if (error) throw Failure("getcwd: " + error.message());
  return resource_in(working_dir.string(), relative_path);
}
