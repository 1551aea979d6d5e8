/*
 * Checks split_stem_extension against a table of names, comparing both parts of each split.
 */
#include "matching/cover_matching.h"

#include <gtest/gtest.h>

TEST(StemAndExtension, SplitsAtTheLastFullStopAfterOtherText) {
  struct Case {
    const char* name;
    const char* stem;
    // Keeps its full stop, so "a." expects "."; empty when no full stop follows other text.
    const char* extension;
  } cases[] = {
      {"Kép 1.JPG", "Kép 1", ".JPG"},
      {"a.b.jpg", "a.b", ".jpg"},
      {".hidden", ".hidden", ""},
      {".hidden.jpg", ".hidden", ".jpg"},
      {"..jpg", "..jpg", ""},
      {"..a.jpg", "..a", ".jpg"},
      {"a.", "a", "."},
      {"könyv", "könyv", ""},
      {"kep 1.jpg ", "kep 1", ".jpg "},
      {"", "", ""},
      {".", ".", ""},
      {"...", "...", ""},
  };
  for (const Case& c : cases) {
    StemAndExtension parts = split_stem_extension(c.name);
    EXPECT_EQ(parts.stem, c.stem) << c.name;
    EXPECT_EQ(parts.extension, c.extension) << c.name;
  }
}
