#ifndef PELKOR_BASE_LATIN_TRANSLITERATION_H_
#define PELKOR_BASE_LATIN_TRANSLITERATION_H_

#include <optional>
#include <string>
#include <string_view>

// A text in ASCII Latin letters by ICU's transform "Any-Latin; Latin-ASCII": "Книга" gives
// "Kniga", "Οδύσσεια" "Odysseia", Latin letters lose their accents ("ő" gives "o", "ß" "ss").
// What the transform cannot write in Latin stays as it was. None when ICU cannot make the
// transform (its data missing). Safe to call from several threads.
std::optional<std::u32string> transliterate_to_latin_ascii(std::u32string_view text);

#endif  // PELKOR_BASE_LATIN_TRANSLITERATION_H_
