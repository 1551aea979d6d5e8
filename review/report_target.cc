#include "review/report_target.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/failure.h"
#include "base/file_error.h"
#include "conversion/picture_name.h"

namespace fs = std::filesystem;

namespace {

// Two paths name one file: the same inode when both exist (links, "..", hard links), otherwise
// the same resolved path.
bool same_entry(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::exists(a, error) && fs::exists(b, error)) {
    bool same = fs::equivalent(a, b, error);
    return !error && same;
  }
  fs::path resolved_a = fs::weakly_canonical(a, error);
  if (error) return false;
  fs::path resolved_b = fs::weakly_canonical(b, error);
  return !error && resolved_a == resolved_b;
}

// The error that creating the page would meet, told before the import file is written, so that
// a mistyped folder does not leave a converted catalogue without its page.
int creation_error(const fs::path& page, const fs::path& folder) {
  std::error_code error;
  fs::file_status folder_status = fs::status(folder, error);
  if (!fs::exists(folder_status)) return ENOENT;
  if (!fs::is_directory(folder_status)) return ENOTDIR;
  if (fs::is_directory(page, error)) return EISDIR;
  if (!fs::exists(page, error) && ::access(folder.c_str(), W_OK | X_OK) != 0) return errno;
  return 0;
}

}  // namespace

void check_report_target(const std::string& page_path, const std::string& docx_path,
                         const std::string& image_folder,
                         const std::optional<std::string>& output_file) {
  if (page_path.empty())
    throw Failure("A HTML jelentés nem hozható létre: nincs megadva a fájl neve.");
  if (same_entry(page_path, docx_path)) {
    throw Failure("A HTML jelentés nem írhatja felül a dokumentumot: " + page_path);
  }
  if (output_file && same_entry(page_path, *output_file)) {
    throw Failure("A HTML jelentés nem írhatja felül az XML fájlt: " + page_path);
  }
  fs::path folder = fs::path(page_path).parent_path();
  if (folder.empty()) folder = ".";
  if (int error = creation_error(page_path, folder)) {
    throw Failure("A HTML jelentés nem hozható létre: " + page_path + "\n" +
                  file_error_cause(error));
  }
  if (is_picture_name(fs::path(page_path).filename().string()) &&
      same_entry(folder, image_folder)) {
    throw Failure("A HTML jelentés nem kerülhet a borítóképek mappájába: " + page_path +
                  "\nképnek látszó nevű fájl ott a borítók közé keveredne; válassz más nevet.");
  }
}
