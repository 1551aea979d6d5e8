#ifndef PELKOR_BASE_UTF8_H_
#define PELKOR_BASE_UTF8_H_

#include <string>
#include <string_view>

// Small UTF-8 helpers for text that is already valid UTF-8, plus the one place where bytes of
// unknown encoding (folder entry names) become text.

// Decodes the character that starts at `pos` and moves `pos` past it. A malformed sequence
// decodes as U+FFFD and moves one byte, so the walk always ends.
char32_t decode_utf8_at(std::string_view text, size_t& pos);

// The start of the character that ends just before `end` (end > 0).
size_t utf8_char_start_before(std::string_view text, size_t end);

void append_utf8(std::string& out, char32_t c);

std::u32string utf8_to_u32(std::string_view text);
std::string u32_to_utf8(std::u32string_view text);

// Turns bytes into valid UTF-8: every byte that is not part of a well-formed sequence becomes
// U+FFFD.
std::string sanitize_utf8(std::string_view bytes);

#endif  // PELKOR_BASE_UTF8_H_
