#include "conversion/output_guard.h"

#include <sys/stat.h>

#include <filesystem>

#include "base/failure.h"

namespace {

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

[[noreturn]] void refuse(const std::string& output_file, const std::string& cause) {
  throw Failure("Az XML fájl nem hozható létre: " + output_file + "\n" + cause);
}

}  // namespace

void check_output_spares_inputs(const std::string& docx_path, const std::string& image_folder,
                                const std::string& output_file) {
  struct stat output;
  if (output_file.empty() || ::stat(output_file.c_str(), &output) != 0) return;
  if (same_file(output_file, docx_path)) {
    refuse(output_file, "ez maga a Word dokumentum, amelyből a program olvas; válassz más nevet.");
  }
  std::filesystem::path folder = std::filesystem::path(output_file).parent_path();
  const std::string parent = folder.empty() ? std::string(".") : folder.string();
  if (!image_folder.empty() && same_file(parent, image_folder)) {
    refuse(output_file, "ez a képek mappájának egy meglévő eleme; válassz más nevet.");
  }
}
