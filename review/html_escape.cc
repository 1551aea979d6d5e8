/*
 * Escapes text one decoded character at a time, replacing what XML does not allow.
 */
#include "review/html_escape.h"

#include "base/utf8.h"

namespace {

bool allowed_in_xml(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    // decode_utf8_at moves pos past what it read, which is what ends the loop.
    char32_t c = decode_utf8_at(text, pos);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      // Characters above U+FFFF pass through unchanged.
      default: append_utf8(out, allowed_in_xml(c) ? c : U'\uFFFD');
    }
  }
  return out;
}
