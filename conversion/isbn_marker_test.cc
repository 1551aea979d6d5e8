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

// Arabic-Indic digits of 978-963-415-215-6.
#define AR_978 "\xD9\xA9\xD9\xA7\xD9\xA8"
#define AR_963 "\xD9\xA9\xD9\xA6\xD9\xA3"
#define AR_415 "\xD9\xA4\xD9\xA1\xD9\xA5"
#define AR_215 "\xD9\xA2\xD9\xA1\xD9\xA5"
#define AR_6 "\xD9\xA6"

TEST(IsbnMarker, FollowsAGroupedIsbnThroughItsSeparators) {
  struct Case {
    const char* name;
    const char* text;
    const char* isbn;
  } cases[] = {
      {"hyphenated ISBN-13", "Leírás ISBN: 978-963-415-215-6", "9789634152156"},
      {"spaced ISBN-13", "ISBN: 978 963 415 215 6 ", "9789634152156"},
      {"no-break spaces", "ISBN:\xC2\xA0" "978\xC2\xA0" "963\xC2\xA0" "415\xC2\xA0" "215\xC2\xA0" "6",
       "9789634152156"},
      {"hyphen and non-breaking hyphen", "ISBN: 978\xE2\x80\x90" "963\xE2\x80\x91" "415-215-6.",
       "9789634152156"},
      {"hyphenated ISBN-10 ending in X", "ISBN: 0-8044-2957-X", "080442957X"},
      {"lower-case x right behind the ninth digit", "ISBN: 0-8044-2957x, 1990", "080442957x"},
      {"spaced ISBN-10", "ISBN: 963 11 1234 9", "9631112349"},
      {"X followed by a letter is no ISBN's", "ISBN: 0-8044-2957-Xa", "0"},
      {"X followed by a digit is no ISBN's", "ISBN: 0-8044-2957-X1", "0"},
      {"X behind two separators", "ISBN: 0-8044-2957 -X", "0"},
      {"wrong check digit", "ISBN: 978-963-415-215-7", "978"},
      {"wrong check digit of an ISBN-10", "ISBN: 963-11-1234-8", "963"},
      {"too few digits", "ISBN: 978-963-1", "978"},
      {"year behind an ISBN-10", "ISBN: 963-11-1234-9 2001", "9631112349"},
      {"second number behind an ISBN-13", "ISBN: 978-963-415-215-6 12 oldal", "9789634152156"},
      {"two separators end the chain", "ISBN: 978--963-415-215-6", "978"},
      {"separator and space end the chain", "ISBN: 978 - 963-415-215-6", "978"},
      {"a first run of ten digits is kept as it is", "ISBN: 6155001235-1", "6155001235"},
      {"a long first run is kept as it is", "ISBN: 97896341521 56", "97896341521"},
      {"digits of another script, written unchanged",
       "ISBN: " AR_978 "-" AR_963 "-" AR_415 "-" AR_215 "-" AR_6,
       AR_978 AR_963 AR_415 AR_215 AR_6},
      {"full-width digits in groups",
       "ISBN: \xEF\xBC\x99\xEF\xBC\x97\xEF\xBC\x98-963-415-215-6",
       "\xEF\xBC\x99\xEF\xBC\x97\xEF\xBC\x98" "9634152156"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<IsbnMarker> marker = find_isbn_marker(c.text);
    ASSERT_TRUE(marker.has_value());
    EXPECT_EQ(marker->digits, c.isbn);
  }
}
