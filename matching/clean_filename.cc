#include "matching/cover_matching.h"

#include <algorithm>

#include "base/latin_transliteration.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "matching/code_point_folding.h"

namespace {

std::string cleaned_stem(const std::u32string& stem) {
  std::string cleaned;
  cleaned.reserve(stem.size());
  for (char32_t c : stem) append_cleaned(c, cleaned);
  return cleaned;
}

}  // namespace

bool keeps_letter_or_digit(std::string_view stem) {
  return std::any_of(stem.begin(), stem.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

bool cleaned_name_keeps_letter_or_digit(std::string_view entry, std::string_view cleaned) {
  // Cleaning keeps the extension as it is, so the cleaned stem is what stands before it.
  size_t extension = split_stem_extension(entry).extension.size();
  if (extension > cleaned.size()) return false;
  return keeps_letter_or_digit(cleaned.substr(0, cleaned.size() - extension));
}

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
  std::string cleaned = cleaned_stem(stem);
  // "𝔉𝔯𝔞𝔨𝔱𝔲𝔯", "ﬁ" or "Ⓐ" alone would leave nothing either. Only then are letters of such
  // forms taken in their plain form, so that names which keep a letter keep their cleaned names.
  if (!keeps_letter_or_digit(cleaned)) {
    std::u32string plain = compose_compatibility(stem);
    if (std::optional<std::u32string> latin = transliterate_to_latin_ascii(plain)) plain = *latin;
    std::string plain_cleaned = cleaned_stem(plain);
    if (keeps_letter_or_digit(plain_cleaned)) cleaned = std::move(plain_cleaned);
  }
  // The extension stays as listed, case and accents included.
  cleaned += parts.extension;
  return cleaned;
}
