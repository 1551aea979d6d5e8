/*
 * Throws a Failure when the output path would hit the document or pass for a cover, and returns
 * silently otherwise. Files are compared by device and inode, not by path text, so links and
 * different spellings of one path count as the same file. The document is checked first, whatever
 * its name; the folder matters only for picture names.
 */
#include "conversion/output_guard.h"

#include <sys/stat.h>

#include <filesystem>

#include "base/failure.h"
#include "conversion/picture_name.h"

namespace {

// False when either path cannot be examined, so an output that does not exist yet never equals the
// document.
bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

[[noreturn]] void refuse(const std::string& output_file, const std::string& cause) {
  throw Failure("Az XML fájl nem hozható létre: " + output_file + "\n" + cause);
}

}  // namespace

void check_output_spares_inputs(const std::string& docx_path, DocumentFormat format,
                                const std::string& image_folder, const std::string& output_file) {
  if (output_file.empty()) return;
  if (same_file(output_file, docx_path)) {
    refuse(output_file, std::string("ez maga ") + words_of(format).the_document +
                            ", amelyből a program olvas; válassz más nevet.");
  }
  std::filesystem::path path(output_file);
  if (!is_picture_name(path.filename().string())) return;
  std::filesystem::path folder = path.parent_path();
  // A bare name such as "a.jpg" has an empty parent path, which stat cannot resolve; "." stands
  // for the current directory.
  const std::string parent = folder.empty() ? std::string(".") : folder.string();
  if (!image_folder.empty() && same_file(parent, image_folder)) {
    struct stat output;
    refuse(output_file, ::stat(output_file.c_str(), &output) == 0
                            ? "ez a borítóképek mappájának egy meglévő eleme; válassz más nevet."
                            : "a borítóképek mappájába nem kerülhet képnek látszó nevű fájl; válassz más nevet.");
  }
}
