#include "matching/cover_matching.h"

#include "base/utf8.h"
#include "matching/code_point_folding.h"

std::string clean_filename_for_joomla(std::string_view filename) {
  StemAndExtension parts = split_stem_extension(filename);
  std::string cleaned;
  cleaned.reserve(parts.stem.size() + parts.extension.size());
  for (size_t pos = 0; pos < parts.stem.size();) append_cleaned(decode_utf8_at(parts.stem, pos), cleaned);
  // The extension stays as listed, case and accents included.
  cleaned += parts.extension;
  return cleaned;
}
