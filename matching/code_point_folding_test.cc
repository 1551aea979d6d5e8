#include "matching/code_point_folding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "base/unicode.h"
#include "base/utf8.h"
#include "base/white_space.h"
#include "matching/cover_matching.h"

namespace {

// Folding and cleaning of a whole text, straight through ICU, as the rules state them.
std::string fold_whole(const std::u32string& text) {
  std::string kept;
  for (char32_t c : decompose_canonical(to_lower_full(text))) {
    if (is_nonspacing_mark(c)) continue;
    if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U' ')
      kept += static_cast<char>(c);
  }
  return trim_white_space(kept);
}

std::string clean_whole(const std::u32string& text) {
  std::string kept;
  for (char32_t c : decompose_canonical(text)) {
    if (is_nonspacing_mark(c)) continue;
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') ||
        c == U'-' || c == U'_' || c == U' ' || c == U'.')
      kept += static_cast<char>(c);
  }
  return kept;
}

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

// Every character of the Basic Multilingual Plane and a sample beyond it, alone and between
// others, gives what the whole-text rules give; asked twice, the remembered answer is the same.
TEST(CodePointFolding, EveryCharacterAgreesWithTheWholeTextRules) {
  for (char32_t c = 1; c < 0x10000 + 0x2000; c += c < 0x10000 ? 1 : 7) {
    if (is_surrogate(c)) continue;
    std::u32string text = std::u32string(U"A") + c + U"\u0301b";
    for (int pass = 0; pass < 2; ++pass) {
      std::string folded = "a", cleaned = "A";
      append_folded(c, folded);
      append_cleaned(c, cleaned);
      folded += "b";
      cleaned += "b";
      ASSERT_EQ(folded, fold_whole(text)) << "U+" << std::hex << static_cast<uint32_t>(c);
      ASSERT_EQ(cleaned, clean_whole(text)) << "U+" << std::hex << static_cast<uint32_t>(c);
    }
  }
}

// Texts of characters that lower-case by context (the Greek sigma), that decompose into several,
// that lower-case into several (U+0130), and marks in every order.
TEST(CodePointFolding, TextsFoldAndCleanAsAWhole) {
  const std::u32string stock =
      U"aZ 9_-.\u00C1\u00E9\u0150\u0171\u03A3\u03C3\u0130\u0131\u1E9E\u00DF\u01C5\u2126\u212A"
      U"\u0301\u0323\u0308\u3000\u00A0\uAC00\uFB01\u24B6\U0001D400\U0001F600\uFFFD";
  std::mt19937 random(5);
  for (int round = 0; round < 20000; ++round) {
    std::u32string text;
    for (size_t n = random() % 12; n > 0; --n) text += stock[random() % stock.size()];
    std::string utf8 = u32_to_utf8(text);
    ASSERT_EQ(normalize(utf8), fold_whole(text)) << utf8;
    // A name holding a Greek or Hangul letter is written in Latin letters before it is cleaned,
    // and one whose cleaning keeps no letter or digit is taken in compatibility form
    // (clean_filename_test.cc).
    if (std::none_of(text.begin(), text.end(), is_letter_of_other_script) &&
        keeps_letter_or_digit(clean_whole(text))) {
      ASSERT_EQ(clean_filename_for_joomla(utf8 + ".jpg"), clean_whole(text) + ".jpg") << utf8;
    }
  }
}
