/*
 * Checks the size and members of the white space set, trimming at the ends of a text, and how the
 * UTF-8 functions treat valid and invalid bytes.
 */
#include "base/white_space.h"

#include <gtest/gtest.h>

#include "base/utf8.h"

// The count over every code point catches a character too many or too few; the list holds the ends
// of the ranges and the single characters, so swapping one of those for another fails too.
TEST(WhiteSpace, SetHoldsExactlyTheTwentyNineCharacters) {
  int count = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) count += is_white_space(c);
  EXPECT_EQ(count, 29);
  for (char32_t c : {0x09, 0x0D, 0x1C, 0x1F, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028,
                     0x2029, 0x202F, 0x205F, 0x3000}) {
    EXPECT_TRUE(is_white_space(c)) << std::hex << static_cast<uint32_t>(c);
  }
  // Look-alikes that are not white space.
  for (char32_t c : {0x200B, 0x180E, 0xFEFF, 0x2060, 0x08}) {
    EXPECT_FALSE(is_white_space(c)) << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(WhiteSpace, TrimsBothEndsOnly) {
  struct Case { const char* text; const char* trimmed; } cases[] = {
      {"", ""},
      {" \t\n", ""},
      {"\xC2\xA0 Őszi  levelek\xE3\x80\x80\x1F", "Őszi  levelek"},
      {"\xE2\x80\x8B" "a" "\xE2\x80\x8B", "\xE2\x80\x8B" "a" "\xE2\x80\x8B"},  // zero width space stays
      {"a\n\nb", "a\n\nb"},
  };
  for (const Case& c : cases) EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.text;
}

// In these cases a bad byte is replaced on its own: the three bytes of the surrogate give three
// replacement characters, the two of the overlong slash give two.
TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
  EXPECT_EQ(sanitize_utf8("k\xE9p.jpg"), "k\xEF\xBF\xBDp.jpg");
  EXPECT_EQ(sanitize_utf8("\xC3\xA9"), "\xC3\xA9");
  EXPECT_EQ(sanitize_utf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // a surrogate
  EXPECT_EQ(sanitize_utf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // an overlong slash
  EXPECT_EQ(sanitize_utf8("\xF0\x9F\x93\x9A"), "\xF0\x9F\x93\x9A");
  EXPECT_EQ(utf8_to_u32("a\xF0\x9F\x93\x9A"), U"a\U0001F4DA");
}
