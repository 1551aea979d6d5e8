/*
 * Runs has_near_isbn_marker over a table of UTF-8 strings, each paired with the answer expected.
 * The rows expecting true vary letter case, separators, qualifier and the way the accent is
 * encoded. The others lack the word, hold it inside another word, hold only the exact marker, or
 * have something other than a colon or digit after it.
 */
#include "conversion/isbn_near_marker.h"

#include <gtest/gtest.h>

TEST(IsbnNearMarker, TellsMarkersMeantAsTheIsbnFromOtherText) {
  struct Case {
    const char* text;
    // "ISBN-14: 978" expects true although 14 is no qualifier: the gap skip passes the hyphen and
    // stops at the digit 1, which is enough.
    bool near;
  } cases[] = {
      {"Leírás. ISBN 978-963-415-215-6", true},
      {"ISBN\xC2\xA0" "9789634152156", true},
      {"ISBN\n963 11 1234 9", true},
      {"ISBN9789634152156", true},
      {"ISBN - 978-963-415-215-6", true},
      {"isbn: 978-963-415-215-6", true},
      {"Isbn:9789634152156", true},
      {"iSbN: nincs", true},
      {"ISBN-13: 978-963-415-215-6", true},
      {"ISBN-10: 963-11-1234-9", true},
      {"ISBN13: 9789634152156", true},
      {"ISBN\xE2\x80\x93" "13: 9789634152156", true},
      {"isbn-13 9789634152156", true},
      {"ISBN szám: 9789634152156", true},
      {"ISBN-szám: 9789634152156", true},
      {"ISBN SZÁM: 9789634152156", true},
      {"ISBN sza\xCC\x81m: 9789634152156", true},  // "á" as "a" and a combining accent
      {"ISBN : 9789634152156", true},
      {"ISBN\t:", true},
      {"(ISBN 963)", true},
      {"ISBN-14: 978", true},
      {"ISBN: nincs. isbn 978", true},
      {"", false},
      {"Emerenc története.", false},
      {"ISBN: nincs", false},
      {"ISBN:", false},
      {"ISBN", false},
      {"ISBN nélkül", false},
      {"ISBN számot nem kapott: 123", false},
      {"ISBN-szám nélkül", false},
      {"isbnx: 978", false},
      {"xisbn: 978", false},
      {"Az ISBNs 978", false},
      {"1ISBN: 978", false},
      {"Az ISBN-t kérte: 12", false},
      {"ISBN. 978", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(has_near_isbn_marker(c.text), c.near);
  }
}
