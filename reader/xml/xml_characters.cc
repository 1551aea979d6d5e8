/*
 * Decides whether the bytes at one position form a single XML character or reference, and how many
 * bytes it takes. Both entry points return a positive length, 0 for a refusal, or kCutOff when the
 * bytes end first. Nothing is remembered between calls, so after kCutOff the same start has to be
 * passed again with more bytes. A numeric reference goes through is_xml_char() before encode()
 * turns it into UTF-8.
 */
#include "reader/xml/xml_characters.h"

#include <cstdint>
#include <cstring>

namespace xml_characters {

namespace {

bool continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

bool is_xml_char(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Expects a code that is_xml_char() has accepted and checks nothing itself. U+20AC, for example,
// becomes 0xE2 0x82 0xAC.
size_t encode(uint32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// Longer references (leading zeros without end) are left to the full parser.
const size_t kLongestReference = 12;

}  // namespace

int multibyte_length(const char* p, const char* end) {
  const uint8_t lead = static_cast<uint8_t>(p[0]);
  const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // Must precede the reads of p[1] to p[3], which may lie beyond `end`.
  if (end - p < length) return kCutOff;
  const uint8_t second = static_cast<uint8_t>(p[1]);
  if (!continuation(second)) return 0;
  // Leads 0xC0 and 0xC1 would be overlong forms of ASCII characters.
  if (length == 2) return lead >= 0xC2 ? 2 : 0;
  const uint8_t third = static_cast<uint8_t>(p[2]);
  if (!continuation(third)) return 0;
  if (length == 3) {
    if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
    if (lead == 0xED && second >= 0xA0) return 0;  // surrogates
    if (lead == 0xEF && second == 0xBF && third >= 0xBE) return 0;  // U+FFFE, U+FFFF
    return 3;
  }
  if (!continuation(static_cast<uint8_t>(p[3]))) return 0;
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
  return lead <= 0xF4 ? 4 : 0;
}

int reference(const char* p, const char* end, char* out, size_t& out_size) {
  size_t available = static_cast<size_t>(end - p);
  size_t window = available < kLongestReference ? available : kLongestReference;
  const void* semicolon = std::memchr(p, ';', window);
  // More bytes can help only while fewer than 12 are available; 12 without a ';' are refused.
  if (semicolon == nullptr) return available < kLongestReference ? kCutOff : 0;
  size_t length = static_cast<size_t>(static_cast<const char*>(semicolon) - p) + 1;
  const char* name = p + 1;
  // Leaves out the '&' and the ';': "&#x41;" has length 6 and name_size 4.
  size_t name_size = length - 2;
  auto named = [&](const char* text, char c) {
    if (name_size != std::strlen(text) || std::memcmp(name, text, name_size) != 0) return false;
    out[0] = c;
    out_size = 1;
    return true;
  };
  if (named("lt", '<') || named("gt", '>') || named("amp", '&') || named("quot", '"') ||
      named("apos", '\''))
    return static_cast<int>(length);
  if (name_size < 2 || name[0] != '#') return 0;
  uint32_t code = 0;
  if (name[1] == 'x') {
    if (name_size < 3) return 0;
    for (size_t i = 2; i < name_size; ++i) {
      char c = name[i];
      uint32_t digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return 0;
      code = code * 16 + digit;
      // Testing after each digit keeps `code` small enough that the next multiplication cannot
      // overflow 32 bits.
      if (code > 0x10FFFF) return 0;
    }
  } else {
    for (size_t i = 1; i < name_size; ++i) {
      char c = name[i];
      if (c < '0' || c > '9') return 0;
      code = code * 10 + static_cast<uint32_t>(c - '0');
      if (code > 0x10FFFF) return 0;
    }
  }
  // Refuses codes in range that XML forbids, such as "&#0;" or "&#xD800;".
  if (!is_xml_char(code)) return 0;
  out_size = encode(code, out);
  return static_cast<int>(length);
}

}  // namespace xml_characters
