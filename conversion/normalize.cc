#include "conversion/cover_matching.h"

#include <algorithm>

#include "conversion/unicode.h"
#include "conversion/utf8.h"
#include "conversion/white_space.h"

namespace {

bool is_kept_by_folding(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U' ';
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// For ASCII the lower-case mapping only turns A-Z into a-z, and nothing decomposes or is a
// mark, so the Unicode steps can be skipped; many entry names are plain ASCII.
std::string fold_ascii(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (is_kept_by_folding(static_cast<char32_t>(c))) folded += c;
  }
  size_t begin = folded.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return folded.substr(begin, folded.find_last_not_of(' ') + 1 - begin);
}

}  // namespace

std::string normalize(std::string_view text) {
  if (is_ascii(text)) return fold_ascii(text);
  // Lower-casing comes first: a capital may lower-case to a letter plus a combining mark
  // (U+0130), which the decomposition and the filter then treat like any other accent.
  std::u32string decomposed = decompose_canonical(to_lower_full(utf8_to_u32(text)));
  std::string folded;
  folded.reserve(decomposed.size());
  for (char32_t c : decomposed) {
    if (is_nonspacing_mark(c)) continue;
    if (is_kept_by_folding(c)) folded += static_cast<char>(c);
  }
  // Only spaces can stand at the ends now, but trimming uses the one white-space rule anyway.
  return trim_white_space(folded);
}
