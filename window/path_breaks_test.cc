/*
 * Checks break_long_paths through a table of cases, with a character count in place of a font's
 * measure.
 */
#include "window/path_breaks.h"

#include <gtest/gtest.h>

namespace {

// One unit a character, so that the cases read as counts.
int characters(const std::string& text) {
  int count = 0;
  // UTF-8 continuation bytes are skipped: "é" is C3 A9, and only C3 counts.
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// In the "/x/" case the 16-character name exceeds 8, so seven characters stay, four before "…" and
// three after.
TEST(PathBreaks, LongPathsBreakAfterASlashAndLongNamesLoseTheirMiddle) {
  struct Case {
    const char* name;
    const char* text;
    int max_width;
    const char* expected;
  } cases[] = {
      {"fits", "ide: /a/b.xml", 8, "ide: /a/b.xml"},
      {"pieces as long as fit", "ide: /a/bb/ccc/dddd", 8, "ide: /a/bb/\nccc/dddd"},
      {"a name wider than a line", "/x/abcdefghijkl.xml", 8, "/x/\nabcd…xml"},
      {"own line feeds and blanks kept", "Kész.\n\n/aaaa/bbbb ok", 5, "Kész.\n\n/\naaaa/\nbbbb ok"},
      {"characters, not bytes", "/é/éééééé", 5, "/é/\néé…éé"},
      {"a long word without a slash", "abcdefghij", 6, "abc…ij"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(break_long_paths(c.text, c.max_width, characters), c.expected);
  }
}

}  // namespace
