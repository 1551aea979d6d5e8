/*
 * Tells white space from other characters and trims it off both ends of a UTF-8 text, moving by
 * whole characters.
 */
#include "base/white_space.h"

#include "base/utf8.h"

// The ranges hold 5, 5 and 11 characters and the switch 8, which makes the 29.
bool is_white_space(char32_t c) {
  if (c >= 0x09 && c <= 0x0D) return true;
  if (c >= 0x1C && c <= 0x20) return true;
  if (c >= 0x2000 && c <= 0x200A) return true;
  switch (c) {
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return false;
  }
}

std::string trim_white_space(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin;
    if (!is_white_space(decode_utf8_at(text, next))) break;
    begin = next;
  }
  size_t end = text.size();
  while (end > begin) {
    size_t start = utf8_char_start_before(text, end);
    // The decoder moves the position it is given, so it gets a copy and start still marks where to
    // cut.
    size_t probe = start;
    if (!is_white_space(decode_utf8_at(text, probe))) break;
    end = start;
  }
  return std::string(text.substr(begin, end - begin));
}
