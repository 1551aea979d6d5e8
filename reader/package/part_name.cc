/*
 * Turns a relationship target into a zip entry name, segment by segment. Fragment and query are
 * cut and backslashes turned before percent-decoding, so an escaped %23 or %5C stays part of a
 * name. The kept segments are joined by single slashes, with none in front.
 */
#include "reader/package/part_name.h"

#include <vector>

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A malformed escape is kept as it stands; some writers leave a bare "%" in names.
std::string percent_decode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: for "%2E" 0 + 2 < 3 holds, while "%2" fails and stays
    // as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = hex_value(text[i + 1]);
      int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::string resolve_package_target(const std::string& target) {
  std::string path = target;
  // A fragment or query never belongs to a part name.
  if (size_t cut = path.find_first_of("#?"); cut != std::string::npos) path.resize(cut);
  for (char& c : path)
    if (c == '\\') c = '/';
  std::vector<std::string> segments;
  size_t start = 0;
  // With <=, an empty path or a trailing slash gives one last empty segment, which is dropped
  // below.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = percent_decode(path.substr(start, end - start));
    // Tested after decoding, so "%2E%2E" goes up a level too.
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string name;
  for (const std::string& segment : segments) {
    if (!name.empty()) name += '/';
    name += segment;
  }
  return name;
}
