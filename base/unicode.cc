/*
 * Answers questions about characters and maps whole texts by calling ICU. The text functions go to
 * UTF-16 and back through to_icu and from_icu, and the three normal forms share one helper that
 * differs only in the ICU instance it is given. The character tests look at a single code point
 * and keep no state.
 */
#include "base/unicode.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/uversion.h>

#include "base/icu_strings.h"

std::u32string to_lower_full(std::u32string_view text) {
  icu::UnicodeString s = to_icu(text);
  // The root locale keeps the result the same on every machine; a Turkish one would turn "I" into
  // a dotless "ı".
  s.toLower(icu::Locale::getRoot());
  return from_icu(s);
}

namespace {

// `text` in the normal form that `instance` gives.
std::u32string normalized(std::u32string_view text,
                          const icu::Normalizer2* (*instance)(UErrorCode&)) {
  // Must start as success: ICU functions do nothing when handed a status that already holds a
  // failure.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* form = instance(status);
  if (U_FAILURE(status)) return std::u32string(text);  // ICU's data is built in; not expected
  icu::UnicodeString out = form->normalize(to_icu(text), status);
  if (U_FAILURE(status)) return std::u32string(text);
  return from_icu(out);
}

}  // namespace

std::u32string decompose_canonical(std::u32string_view text) {
  return normalized(text, icu::Normalizer2::getNFDInstance);
}

std::u32string compose_canonical(std::u32string_view text) {
  return normalized(text, icu::Normalizer2::getNFCInstance);
}

std::u32string compose_compatibility(std::u32string_view text) {
  return normalized(text, icu::Normalizer2::getNFKCInstance);
}

bool is_nonspacing_mark(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK;
}

bool is_decimal_digit(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

int decimal_digit_value(char32_t c) {
  // The category decides first, so a superscript "²", which is no Nd character, gives -1, while
  // the Arabic-Indic "٣" gives 3.
  if (!is_decimal_digit(c)) return -1;
  return u_charDigitValue(static_cast<UChar32>(c));
}

bool is_letter_or_decimal_digit(char32_t c) {
  return u_isalpha(static_cast<UChar32>(c)) || is_decimal_digit(c);
}

bool is_letter_of_other_script(char32_t c) {
  if (c < 0x80) return false;  // Latin letters and Common signs: most names are all ASCII
  if (!u_isalpha(static_cast<UChar32>(c))) return false;
  UErrorCode status = U_ZERO_ERROR;
  UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
  if (U_FAILURE(status)) return false;
  // Common has letters too, such as the micro sign "µ", which tell nothing about the script of a
  // name.
  return script != USCRIPT_LATIN && script != USCRIPT_COMMON && script != USCRIPT_INHERITED;
}

std::string unicode_version() {
  UVersionInfo version;
  u_getUnicodeVersion(version);
  // The parts are small integers, which to_string writes as numbers; the last two of the four are
  // dropped.
  return std::to_string(version[0]) + "." + std::to_string(version[1]);
}
