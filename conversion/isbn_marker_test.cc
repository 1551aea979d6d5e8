/*
 * Table-driven tests that run find_isbn_marker and later_isbn_markers over short description texts
 * and compare the bytes they return. The cases go from where a marker starts and what may follow
 * it, through grouped numbers joined across separators, to mistyped numbers and texts with several
 * markers. The tests share no state, and each loops over its own local table, so a new case is one
 * more row. Expected values keep the digits as written, script and case of a final x included,
 * because the marker code drops separators but converts nothing.
 */
#include "conversion/isbn_marker.h"

#include <gtest/gtest.h>

#include "conversion/isbn_check.h"

// The texts here have at most one digit run worth keeping. In "978-963-1" the chain reaches 3, 6
// and then 7 digits, never ten or thirteen, so the result falls back to the first run, "978".
TEST(IsbnMarker, FindsTheFirstMarkerThatHasDigits) {
  struct Case {
    const char* name;
    // A literal is split after a hex escape when a hex digit follows, as in "\x1F" "7": the escape
    // would otherwise take in the 7 as well. Keep such splits when editing a row.
    const char* text;
    // Counted in bytes, not letters: "Leírás " is seven characters but nine bytes in UTF-8, as í
    // and á take two each, so its marker starts at 9.
    long start;  // -1: no marker
    // Not compared when start is -1.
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
    // ASSERT rather than EXPECT, since the lines below dereference the optional. A failure leaves
    // the whole test, so the remaining rows do not run.
    ASSERT_TRUE(marker.has_value());
    EXPECT_EQ(marker->start, static_cast<size_t>(c.start));
    EXPECT_EQ(marker->digits, c.digits);
  }
}

// Arabic-Indic digits of 978-963-415-215-6.
#define AR_978 "\xD9\xA9\xD9\xA7\xD9\xA8"
// Macros rather than constants, so that adjacent literals join at compile time with a "-" between
// the groups in the input and with nothing between them in the expected value.
#define AR_963 "\xD9\xA9\xD9\xA6\xD9\xA3"
#define AR_415 "\xD9\xA4\xD9\xA1\xD9\xA5"
#define AR_215 "\xD9\xA2\xD9\xA1\xD9\xA5"
#define AR_6 "\xD9\xA6"

// Each row yields a marker, so the table needs no start column. For "0-8044-2957-X" the count goes
// 1, 5, 9, and only at nine is an X looked for, which completes "080442957X".
TEST(IsbnMarker, FollowsAGroupedIsbnThroughItsSeparators) {
  struct Case {
    const char* name;
    // What follows an ISBN-10 tests the limit of thirteen. Behind "963-11-1234-9", " 2001" would
    // make fourteen digits and is never joined, while " 123" makes exactly thirteen, is joined and
    // fails the check, so the valid ten digits found earlier win.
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
      {"too few digits", "ISBN: 978-963-1", "978"},
      {"year behind an ISBN-10", "ISBN: 963-11-1234-9 2001", "9631112349"},
      {"a valid ISBN-10 goes before a longer mistyped chain", "ISBN: 963-11-1234-9 123",
       "9631112349"},
      {"second number behind an ISBN-13", "ISBN: 978-963-415-215-6 12 oldal", "9789634152156"},
      {"two separators end the chain", "ISBN: 978--963-415-215-6", "978"},
      {"separator and space end the chain", "ISBN: 978 - 963-415-215-6", "978"},
      {"a first run of ten digits is kept as it is", "ISBN: 6155001235-1", "6155001235"},
      {"a first run of thirteen digits is kept as it is", "ISBN: 9789634152157-6",
       "9789634152157"},
      {"a longer first run is kept as it is", "ISBN: 97896341521560 1", "97896341521560"},
      {"a first run of eleven digits is followed", "ISBN: 97896341521 56", "9789634152156"},
      {"a first run of twelve digits is followed", "ISBN: 978963415215-6", "9789634152156"},
      {"en dashes",
       "ISBN: 978\xE2\x80\x93" "963\xE2\x80\x93" "07\xE2\x80\x93" "9730\xE2\x80\x93" "6",
       "9789630797306"},
      {"figure dashes and minus signs",
       "ISBN: 978\xE2\x80\x92" "963\xE2\x80\x92" "415\xE2\x88\x92" "215\xE2\x88\x92" "6",
       "9789634152156"},
      {"en dash before an X", "ISBN: 0 8044 2957\xE2\x80\x93X", "080442957X"},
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

// A chain of an ISBN's length whose check digit is wrong is still read whole; the ISBN check then
// finds it doubtful, as it does the first run alone.
TEST(IsbnMarker, ReadsAMistypedIsbnWholeWhenNoChainIsValid) {
  // With no valid chain, the last one of ten or thirteen digits wins. "978 963 4 152 157" passes
  // 3, 6, 7, 10 and 13 digits, so the thirteen replace the ten. In "963-11-1234-8-2001" the last
  // group would make fourteen, so the ten stay.
  struct Case {
    const char* name;
    const char* text;
    const char* isbn;
  } cases[] = {
      {"wrong check digit of an ISBN-13", "ISBN: 978-963-415-215-7", "9789634152157"},
      {"wrong check digit of an ISBN-10", "ISBN: 963-11-1234-8", "9631112348"},
      {"en dashes",
       "ISBN: 978\xE2\x80\x93" "963\xE2\x80\x93" "415\xE2\x80\x93" "215\xE2\x80\x93" "7",
       "9789634152157"},
      {"a year behind an ISBN-13", "ISBN: 978-963-415-215-7 2019", "9789634152157"},
      {"a year behind an ISBN-10", "ISBN: 963 11 1234 8 2001", "9631112348"},
      {"a group that would pass thirteen digits", "ISBN: 963-11-1234-8-2001", "9631112348"},
      {"thirteen digits go before the ten inside them", "ISBN: 978 963 4 152 157", "9789634152157"},
      {"X behind a separator", "ISBN: 0-8044-2958-X", "080442958X"},
      {"x right behind the ninth digit", "ISBN: 0 8044 2958x.", "080442958x"},
      {"a first run of twelve digits", "ISBN: 978963415215 7", "9789634152157"},
      {"a first run of ten digits is not followed", "ISBN: 9631112348-123", "9631112348"},
      {"full-width digits",
       "ISBN: \xEF\xBC\x99\xEF\xBC\x97\xEF\xBC\x98-963-415-215-7",
       "\xEF\xBC\x99\xEF\xBC\x97\xEF\xBC\x98" "9634152157"},
      {"twelve digits keep the first run", "ISBN: 978-963-415-215", "978"},
      {"eleven digits keep the first run", "ISBN: 963-11-1234-56", "963"},
      {"fourteen digits keep the first run", "ISBN: 978-963-415-215-67", "978"},
      {"X behind fewer than nine digits", "ISBN: 0-8044-295-X", "0"},
      {"a spaced dash ends the chain", "ISBN: 978 \xE2\x80\x93 963-415-215-7", "978"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<IsbnMarker> marker = find_isbn_marker(c.text);
    ASSERT_TRUE(marker.has_value());
    EXPECT_EQ(marker->digits, c.isbn);
    // Guards the table itself: a row whose expected number happened to be valid would test the
    // wrong branch. Short first runs such as "978" must fail the check too.
    EXPECT_FALSE(is_valid_isbn(marker->digits));
  }
}

// Every marker behind the first, each read as the first would be: the review names them.
TEST(IsbnMarker, LaterMarkersAreReadLikeTheFirst) {
  struct Case {
    const char* name;
    const char* text;
    const char* first;
    // In text order, since the vectors are compared element by element; empty when no further
    // marker has digits.
    std::vector<std::string> later;
  } cases[] = {
      {"one marker", "Leírás ISBN: 978-963-415-215-6", "9789634152156", {}},
      {"a second, valid", "Lásd még: Abigél ISBN: 9789634152156 ISBN: 978-963-07-9730-6",
       "9789634152156", {"9789630797306"}},
      {"a second, mistyped", "ISBN: 9789634152156, ISBN: 978-963-07-9730-7", "9789634152156",
       {"9789630797307"}},
      {"a second in parentheses", "ISBN: 9789634152156 (előző kiadás: ISBN: 963 11 1111 1)",
       "9789634152156", {"9631111111"}},
      {"three", "ISBN: 12 ISBN:34 és ISBN: 0 8044 2957 X", "12", {"34", "080442957X"}},
      {"a later one without digits is text", "ISBN: 9789634152156 ISBN: nincs", "9789634152156",
       {}},
      {"one written otherwise is none", "ISBN: 9789634152156 isbn: 9789630797306",
       "9789634152156", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<IsbnMarker> marker = find_isbn_marker(c.text);
    ASSERT_TRUE(marker.has_value());
    EXPECT_EQ(marker->digits, c.first);
    // The search resumes one byte past marker->start, so the marker must come from this same text.
    EXPECT_EQ(later_isbn_markers(c.text, *marker), c.later);
  }
}
