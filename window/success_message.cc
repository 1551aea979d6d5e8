#include "window/success_message.h"

#include <filesystem>
#include <system_error>

#include "review/doubt_warning.h"

namespace {

// The absolute folder the file of a relative name went into, or the empty text for an absolute
// name (already said in full) and for a working directory that cannot be told.
std::string written_folder(const std::string& output_name) {
  std::filesystem::path name(output_name);
  if (!name.is_relative()) return {};
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(name, error);
  if (error) return {};
  // "./import.xml" and "sub/../import.xml" are in the working directory itself.
  return absolute.lexically_normal().parent_path().string();
}

}  // namespace

std::string success_message(const std::string& output_name, const Extraction& extraction) {
  std::string text = "Sikeresen generálva: " + output_name + "\n" +
                     std::to_string(extraction.books.size()) + " könyv feldolgozva.";
  std::string warning = doubt_warning(extraction);
  if (!warning.empty()) text += "\n" + warning;
  std::string folder = written_folder(output_name);
  if (!folder.empty()) text += "\nMappa: " + folder;
  return text;
}
