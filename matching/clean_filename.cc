#include "matching/cover_matching.h"

#include <algorithm>

#include "base/latin_transliteration.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "base/white_space.h"
#include "matching/code_point_folding.h"

namespace {

std::string cleaned_stem(const std::u32string& stem) {
  std::string cleaned;
  cleaned.reserve(stem.size());
  for (char32_t c : stem) append_cleaned(c, cleaned);
  return cleaned;
}

// The cleaned Latin text of one word of the stem. The transform writes blanks around some signs
// ("「」" between Han words), and ICU 76 (Debian 13), unlike ICU 72 (Debian 12), before each
// character it takes for Han but cannot write in Latin; cleaning drops those and leaves the blanks
// side by side. So the blanks the transform made are squeezed: none at the word's ends, where the
// user's own blanks or the stem's ends are, and one between two kept parts.
void append_cleaned_word(std::u32string word, std::string& out) {
  if (std::optional<std::u32string> latin = transliterate_to_latin_ascii(word)) word = *latin;
  const std::string cleaned = cleaned_stem(word);
  bool blank_pending = false;
  const size_t start = out.size();
  for (char c : cleaned) {
    if (c == ' ') {
      blank_pending = out.size() > start;
      continue;
    }
    if (blank_pending) out += ' ';
    blank_pending = false;
    out += c;
  }
}

// The user's white space is kept as written; each word between is transliterated on its own.
std::string clean_transliterated(const std::u32string& stem) {
  std::string cleaned;
  for (size_t pos = 0; pos < stem.size();) {
    const bool blank = is_white_space(stem[pos]);
    size_t end = pos;
    while (end < stem.size() && is_white_space(stem[end]) == blank) ++end;
    std::u32string run = stem.substr(pos, end - pos);
    if (blank) {
      if (std::optional<std::u32string> latin = transliterate_to_latin_ascii(run)) run = *latin;
      for (char32_t c : run) append_cleaned(c, cleaned);
    } else {
      append_cleaned_word(run, cleaned);
    }
    pos = end;
  }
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
  std::string cleaned = std::any_of(stem.begin(), stem.end(), is_letter_of_other_script)
                            ? clean_transliterated(stem)
                            : cleaned_stem(stem);
  // "𝔉𝔯𝔞𝔨𝔱𝔲𝔯", "ﬁ" or "Ⓐ" alone would leave nothing either. Only then are letters of such
  // forms taken in their plain form, so that names which keep a letter keep their cleaned names.
  if (!keeps_letter_or_digit(cleaned)) {
    std::string plain_cleaned = clean_transliterated(compose_compatibility(stem));
    if (keeps_letter_or_digit(plain_cleaned)) cleaned = std::move(plain_cleaned);
  }
  // The extension stays as listed, case and accents included.
  cleaned += parts.extension;
  return cleaned;
}
