#include "conversion/isbn_marker.h"

#include "base/unicode.h"
#include "base/utf8.h"
#include "base/white_space.h"

std::optional<IsbnMarker> find_isbn_marker(std::string_view text) {
  static constexpr std::string_view kLiteral = "ISBN:";
  for (size_t start = text.find(kLiteral); start != std::string_view::npos;
       start = text.find(kLiteral, start + 1)) {
    size_t pos = start + kLiteral.size();
    size_t next = pos;
    while (pos < text.size() && is_white_space(decode_utf8_at(text, next))) pos = next;
    size_t digits_start = pos;
    next = pos;
    while (pos < text.size() && is_decimal_digit(decode_utf8_at(text, next))) pos = next;
    if (pos > digits_start) {
      return IsbnMarker{start, std::string(text.substr(digits_start, pos - digits_start))};
    }
  }
  return std::nullopt;
}
