#include "conversion/isbn_check.h"

#include <gtest/gtest.h>

TEST(IsbnCheck, TellsWholeIsbnsFromDoubtfulOnes) {
  struct Case {
    const char* isbn;
    bool valid;
  } cases[] = {
      {"9789634152156", true},
      {"9789634152157", false},
      {"080442957X", true},
      {"080442957x", true},
      {"0804429570", false},
      {"X804429570", false},
      {"X080442950", false},  // its sum is whole with the X as ten: an X counts only last
      {"9631112349", true},
      {"963", false},
      {"", false},
      {"97896341521560", false},
      {"978963415215X", false},
      {"978963079732X", false},  // its sum is whole with the X as ten: ISBN-13 has no X
      {"978-963-415-215-6", false},
      {"\xEF\xBC\x99" "789634152156", true},  // a full-width nine counts as nine
      {"\xD9\xA9\xD9\xA7\xD9\xA8" "9634152156", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isbn);
    EXPECT_EQ(is_valid_isbn(c.isbn), c.valid);
  }
}
