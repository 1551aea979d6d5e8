#include "matching/cover_matching.h"

#include <algorithm>

#include "base/latin_transliteration.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "matching/code_point_folding.h"

std::string clean_filename_for_joomla(std::string_view filename) {
  StemAndExtension parts = split_stem_extension(filename);
  std::u32string stem;
  for (size_t pos = 0; pos < parts.stem.size();) stem += decode_utf8_at(parts.stem, pos);
  // Cleaning alone would leave nothing of "Книга" but the extension, a hidden name on the web
  // server. Names of Latin letters only are cleaned without the transform, which would write "ß"
  // as "ss" where cleaning drops it: covers already on web servers go by those names.
  if (std::any_of(stem.begin(), stem.end(), is_letter_of_other_script)) {
    if (std::optional<std::u32string> latin = transliterate_to_latin_ascii(stem)) stem = *latin;
  }
  std::string cleaned;
  cleaned.reserve(stem.size() + parts.extension.size());
  for (char32_t c : stem) append_cleaned(c, cleaned);
  // The extension stays as listed, case and accents included.
  cleaned += parts.extension;
  return cleaned;
}
