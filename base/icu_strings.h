#ifndef PELKOR_BASE_ICU_STRINGS_H_
#define PELKOR_BASE_ICU_STRINGS_H_

#include <unicode/unistr.h>

#include <string>
#include <string_view>

// Code points to ICU's UTF-16 strings and back, for the files of base/ that call ICU.

inline icu::UnicodeString to_icu(std::u32string_view text) {
  return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                       static_cast<int32_t>(text.size()));
}

inline std::u32string from_icu(const icu::UnicodeString& text) {
  std::u32string out;
  out.reserve(text.length());
  for (int32_t i = 0; i < text.length();) {
    UChar32 c = text.char32At(i);
    out += static_cast<char32_t>(c);
    i += U16_LENGTH(c);
  }
  return out;
}

#endif  // PELKOR_BASE_ICU_STRINGS_H_
