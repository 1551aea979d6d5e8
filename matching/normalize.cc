#include "matching/cover_matching.h"

#include "base/utf8.h"
#include "base/white_space.h"
#include "matching/code_point_folding.h"

std::string normalize(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) append_folded(decode_utf8_at(text, pos), folded);
  // Only spaces can stand at the ends now, but trimming uses the one white-space rule anyway.
  return trim_white_space(folded);
}
