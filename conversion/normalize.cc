#include "conversion/cover_matching.h"

#include "conversion/unicode.h"
#include "conversion/utf8.h"
#include "conversion/white_space.h"

namespace {

bool is_kept_by_folding(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U' ';
}

}  // namespace

std::string normalize(std::string_view text) {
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
