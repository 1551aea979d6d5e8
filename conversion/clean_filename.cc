#include "conversion/cover_matching.h"

#include "conversion/unicode.h"
#include "conversion/utf8.h"

namespace {

// What a web server and Joomla's media paths take without escaping.
bool is_kept_by_cleaning(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') ||
         c == U'-' || c == U'_' || c == U' ' || c == U'.';
}

}  // namespace

std::string clean_filename_for_joomla(std::string_view filename) {
  StemAndExtension parts = split_stem_extension(filename);
  std::u32string decomposed = decompose_canonical(utf8_to_u32(parts.stem));
  std::string cleaned;
  cleaned.reserve(decomposed.size() + parts.extension.size());
  for (char32_t c : decomposed) {
    if (is_nonspacing_mark(c)) continue;
    if (is_kept_by_cleaning(c)) cleaned += static_cast<char>(c);
  }
  // The extension stays as listed, case and accents included.
  cleaned += parts.extension;
  return cleaned;
}
