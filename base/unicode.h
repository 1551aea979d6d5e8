#ifndef PELKOR_BASE_UNICODE_H_
#define PELKOR_BASE_UNICODE_H_

#include <string>
#include <string_view>

// The Unicode character data that folding, cleaning and the ISBN marker rely on, from ICU.

// Full default lower-case mapping, in the root locale (U+0130 gives "i" and U+0307).
std::u32string to_lower_full(std::u32string_view text);

// Canonical decomposition (NFD).
std::u32string decompose_canonical(std::u32string_view text);

// Canonical composition (NFC).
std::u32string compose_canonical(std::u32string_view text);

// Compatibility composition (NFKC): "𝔉" gives "F", "ﬁ" "fi", "Ⓐ" "A".
std::u32string compose_compatibility(std::u32string_view text);

// General category Mn.
bool is_nonspacing_mark(char32_t c);

// General category Nd: any decimal digit, full-width ones included.
bool is_decimal_digit(char32_t c);

// The numeric value (0 to 9) of a character of general category Nd, whatever its script; -1 for
// any other character.
int decimal_digit_value(char32_t c);

// General category L (any letter) or Nd.
bool is_letter_or_decimal_digit(char32_t c);

// A letter (general category L) whose script is none of Latin, Common and Inherited: "К", "α",
// "ש", "क", "東"; not "ő", "ß", "ø".
bool is_letter_of_other_script(char32_t c);

// The Unicode version of the character data this build uses, such as "15.0".
std::string unicode_version();

#endif  // PELKOR_BASE_UNICODE_H_
