/*
 * Checks is_picture_name against a table of names, with at least one row for each extension in the
 * list and some in mixed case. The rejected names cover leading full stops, other extensions and
 * names without one.
 */
#include "conversion/picture_name.h"

#include <gtest/gtest.h>

TEST(PictureName, TellsPicturesByTheirExtensionAndNoLeadingFullStop) {
  struct Case {
    const char* name;
    // Only the last extension counts, so "a.jpg.bak" is false while "Egri csillagok. 2.jpg" is
    // true; a trailing space spoils the match.
    bool picture;
  } cases[] = {
      {"Abigél.jpg", true},        {"Abigél.JPEG", true},     {"a.Jpe", true},
      {"a.jfif", true},            {"a.png", true},           {"a.apng", true},
      {"a.gif", true},             {"a.WebP", true},          {"a.avif", true},
      {"a.bmp", true},             {"a.svg", true},           {"a.tif", true},
      {"a.TIFF", true},            {"a.heic", true},          {"a.heif", true},
      {"Egri csillagok. 2.jpg", true},
      {"._Abigél.jpeg", false},    {".Tüskevár.png", false},  {"..jpg", false},
      {"Sorstalanság.pdf", false}, {"katalogus.docx", false}, {"import.xml", false},
      {"Abigél", false},           {"jpg", false},            {"a.jpg.bak", false},
      {"a.jpg ", false},           {"a.j", false},            {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_picture_name(c.name), c.picture);
  }
}
