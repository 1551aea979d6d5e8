#include "conversion/isbn_marker.h"

#include <gtest/gtest.h>

TEST(IsbnMarker, FindsTheFirstMarkerThatHasDigits) {
  struct Case {
    const char* name;
    const char* text;
    long start;  // -1: no marker
    const char* digits;
  } cases[] = {
      {"space", "Leírás ISBN: 9789631234567", 9, "9789631234567"},
      {"no space, words after", "Leírás ISBN:123 és még", 9, "123"},
      {"hyphenated keeps first group", "x ISBN: 978-963-1", 2, "978"},
      {"line feeds and no-break space", "x ISBN:\n\xC2\xA0\n 42", 2, "42"},
      {"information separator counts as white space", "ISBN:\x1F" "7", 0, "7"},
      {"first marker without digits is text", "ISBN: nincs, ISBN: 55", 13, "55"},
      {"full-width digits kept", "ISBN: \xEF\xBC\x91\xEF\xBC\x92", 0, "\xEF\xBC\x91\xEF\xBC\x92"},
      {"digits of another script", "ISBN:\xD9\xA3\xD9\xA4", 0, "\xD9\xA3\xD9\xA4"},
      {"superscript digit is no digit", "ISBN: \xC2\xB2", -1, ""},
      {"lower case", "isbn: 123", -1, ""},
      {"no colon", "ISBN 123", -1, ""},
      {"space before colon", "ISBN : 123", -1, ""},
      {"ISBN-13", "ISBN-13: 123", -1, ""},
      {"zero width space is not white space", "ISBN:\xE2\x80\x8B" "1", -1, ""},
      {"marker at the very end", "ISBN:", -1, ""},
      {"empty", "", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<IsbnMarker> marker = find_isbn_marker(c.text);
    if (c.start < 0) {
      EXPECT_FALSE(marker.has_value());
      continue;
    }
    ASSERT_TRUE(marker.has_value());
    EXPECT_EQ(marker->start, static_cast<size_t>(c.start));
    EXPECT_EQ(marker->digits, c.digits);
  }
}
