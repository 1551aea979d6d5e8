/*
 * Both functions test text with the same two helpers for control characters: one drops what they
 * match, the other refuses the whole name.
 */
#include "upload/server_text.h"

namespace {

bool is_c0_or_del(unsigned char c) { return c < 0x20 || c == 0x7f; }

// U+0080 to U+009F, which UTF-8 writes as 0xC2 0x80 to 0xC2 0x9F.
bool is_c1_at(std::string_view text, size_t i) {
  // A 0xC2 that ends the text has no second byte to read, so it is no match.
  return static_cast<unsigned char>(text[i]) == 0xc2 && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}

}  // namespace

std::string printable_server_text(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (is_c1_at(text, i)) {
      // Drops both bytes: a, 0xC2, 0x9B, b becomes ab.
      ++i;
    } else if (!is_c0_or_del(static_cast<unsigned char>(text[i]))) {
      kept += text[i];
    }
  }
  return kept;
}

bool is_plain_remote_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '/' || name[i] == '\\' || is_c0_or_del(static_cast<unsigned char>(name[i])) ||
        is_c1_at(name, i)) {
      return false;
    }
  }
  return true;
}
