#include "review/relative_url.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path lexical_absolute(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

// The folder resolved on the disk, then the file name as it stands: a linked picture keeps its
// own name in the URL.
fs::path resolved_target(const fs::path& target) {
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(folder, error);
  if (error) resolved = lexical_absolute(folder);
  return resolved / target.filename();
}

std::string encode_path(const fs::path& path, bool absolute) {
  std::string url = absolute ? "file://" : "";
  bool first = true;
  for (const fs::path& part : path) {
    if (part == "/") continue;
    if (!first || absolute) url += '/';
    first = false;
    url += part == ".." ? std::string("..") : percent_encode_segment(part.string());
  }
  return url;
}

}  // namespace

std::string percent_encode_segment(const std::string& segment) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : segment) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string relative_file_url(const std::string& target, const std::string& page_folder) {
  fs::path to = resolved_target(target);
  fs::path from = lexical_absolute(page_folder.empty() ? "." : page_folder);
  // "/a/b/" ends in an empty name, which lexically_relative would count as one more folder.
  if (!from.has_filename() && from.has_relative_path()) from = from.parent_path();
  fs::path relative = to.lexically_relative(from);
  if (relative.empty()) return encode_path(to, true);
  return encode_path(relative, false);
}
