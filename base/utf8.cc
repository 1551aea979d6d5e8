/*
 * Converts between UTF-8 and code points, checking the bytes strictly. well_formed_length alone
 * decides what counts as one character; the steps forward and backward both rest on it, and the
 * whole-string functions repeat the forward step. Bad bytes come out as U+FFFD instead of stopping
 * the conversion.
 */
#include "base/utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence at `pos`, or 0 when the bytes there are not one.
size_t well_formed_length(std::string_view text, size_t pos, char32_t& out) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  size_t length;
  char32_t c;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // C0 and C1 could only begin overlong forms, and 80 to BF only continue a character, so they all
  // end in the 0 below.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2; c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3; c = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4; c = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  // Checked before the loop, so that a sequence cut off by the end of the text is not read past
  // it.
  if (pos + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    unsigned char b = byte(pos + i);
    unsigned char lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
    if (b < lo || b > hi) return 0;
    // Each further byte adds six bits: "ő" is C5 91, so c goes from 0x05 to 0x140 | 0x11 = 0x151.
    c = (c << 6) | (b & 0x3F);
  }
  out = c;
  return length;
}

}  // namespace

char32_t decode_utf8_at(std::string_view text, size_t& pos) {
  char32_t c;
  size_t length = well_formed_length(text, pos, c);
  if (length == 0) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return c;
}

size_t utf8_char_start_before(std::string_view text, size_t end) {
  // Steps back over continuation bytes, to at most four bytes before the end, the longest sequence
  // there is.
  size_t start = end - 1;
  while (start > 0 && end - start < 4 &&
         (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
    --start;
  }
  char32_t c;
  // Only a well-formed sequence that ends exactly at `end` counts as one character.
  if (well_formed_length(text, start, c) == end - start) return start;
  // After "a" a stray byte 80 stands alone, as it does in the walk forward.
  return end - 1;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::u32string utf8_to_u32(std::string_view text) {
  std::u32string out;
  // A code point takes at least one byte, so this is room enough.
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) out += decode_utf8_at(text, pos);
  return out;
}

std::string u32_to_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

std::string sanitize_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t pos = 0; pos < bytes.size();) {
    append_utf8(out, decode_utf8_at(bytes, pos));
  }
  return out;
}
