#ifndef PELKOR_READER_XML_XML_CHARACTERS_H_
#define PELKOR_READER_XML_XML_CHARACTERS_H_

#include <cstddef>

// Character-level checks of the fast tokenizer. Both accept only what is certainly well-formed
// XML 1.0 in UTF-8 and refuse the rest, so that the full parser can decide about it.
namespace xml_characters {

inline constexpr int kCutOff = -1;

// The length (2 to 4) of the UTF-8 character starting at `p`, a lead byte; 0 when the bytes are
// not a valid encoding of an XML character (overlong forms, surrogates, U+FFFE, U+FFFF, beyond
// U+10FFFF); kCutOff when `end` comes first.
int multibyte_length(const char* p, const char* end);

// Reads the reference starting at `p` ('&'): one of the five predefined entities or a character
// reference to an XML character. On success writes the character's UTF-8 to `out` (at least 4
// bytes) and returns the reference's length; 0 when it is refused; kCutOff when `end` comes
// before its ';'.
int reference(const char* p, const char* end, char* out, size_t& out_size);

}  // namespace xml_characters

#endif  // PELKOR_READER_XML_XML_CHARACTERS_H_
