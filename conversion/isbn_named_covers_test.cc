/*
 * Builds small folder listings and checks which index IsbnNamedCovers returns for a book's ISBN.
 * One table pairs a single file name with a single ISBN to show which spellings meet; the other
 * tests settle which entry wins when several match, and when the lookup counts as empty.
 */
#include "conversion/isbn_named_covers.h"

#include <gtest/gtest.h>

// Full-width digits of 9789634152156.
#define FW_978 "\xEF\xBC\x99\xEF\xBC\x97\xEF\xBC\x98"
#define FW_9634152156 \
  "\xEF\xBC\x99\xEF\xBC\x96\xEF\xBC\x93\xEF\xBC\x94\xEF\xBC\x91" \
  "\xEF\xBC\x95\xEF\xBC\x92\xEF\xBC\x91\xEF\xBC\x95\xEF\xBC\x96"

TEST(IsbnNamedCovers, ReadsTheWrittenFormsOfAnIsbnInANameAndInTheBook) {
  struct Case {
    const char* name;
    const char* isbn;
    bool found;
  } cases[] = {
      {"9789634152156.jpg", "9789634152156", true},
      {"978-963-415-215-6.jpg", "9789634152156", true},
      {"ISBN 978-963-415-215-6.jpg", "9789634152156", true},
      {"isbn9789634152156.png", "9789634152156", true},
      {"Isbn-978 963 415 215 6.JPG", "9789634152156", true},
      {"978\xE2\x80\x93" "963\xE2\x80\x92" "415\xE2\x88\x92" "215\xE2\x80\x91" "6.jpg",
       "9789634152156", true},
      {" 978\xC2\xA0" "963\t415 215 6 .jpg", "9789634152156", true},
      {"9789634152156", "9789634152156", true},  // no extension
      {FW_978 FW_9634152156 ".jpg", "9789634152156", true},
      {"9789634152156.jpg", FW_978 "9634152156", true},
      {"080442957X.jpg", "080442957x", true},
      {"0-8044-2957-x.jpg", "080442957X", true},
      {"9789634152157.jpg", "9789634152157", true},  // a wrong check digit names its picture
      {"9780804429573.jpg", "080442957X", true},     // the ISBN-13 of an ISBN-10
      {"963-415-215-5.jpg", "9789634152156", true},  // the ISBN-10 of an ISBN-13
      {"12.jpg", "12", false},
      {"963415215.jpg", "963415215", false},
      {"9789634152156.jpg", "9789634152157", false},
      {"9789634152156.jpg", "", false},
      {"9789634152156 (1).jpg", "9789634152156", false},
      {"borito 9789634152156.jpg", "9789634152156", false},
      {"97896341521560.jpg", "97896341521560", false},
      {"978963415215X.jpg", "978963415215X", false},
      {"X804429570.jpg", "X804429570", false},
      {"08044295X7.jpg", "08044295X7", false},
      {"9789634152156.jpg.bak", "9789634152156", false},
      {"9634152155.jpg", "9789634152157", false},    // a doubtful ISBN has no other form
      {"1032300825.jpg", "9791032300824", false},    // nor has one beginning with 979
      {"9789631112344.jpg", "9631112348", false},
  };
  // The last three rows name their picture by exactly what a conversion to the other form would
  // give. 9631112348 has a wrong check digit, yet its first nine digits lead to 9789631112344, so
  // the row would find the file if find converted doubtful ISBNs.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.isbn);
    // The entry in front names no ISBN but still takes index 0, so a match must give 1: indexes
    // count all the names in the list, not just those that hold an ISBN.
    IsbnNamedCovers covers({"borito.jpg", c.name});
    std::optional<size_t> found = covers.find(c.isbn);
    if (c.found) {
      EXPECT_EQ(found, std::optional<size_t>(1));
    } else {
      EXPECT_FALSE(found.has_value());
    }
  }
}

TEST(IsbnNamedCovers, TheFirstEntryInListingOrderWins) {
  IsbnNamedCovers covers({"Az ajto.jpg", "9780804429573.jpg", "080442957X.jpg",
                          "ISBN 0-8044-2957-X.png", "9789634152156.png", "9789634152156.jpg"});
  // The ISBN asked for is itself spelled at index 2, but its other form stands at 1, and the order
  // of the list decides, not the form.
  EXPECT_EQ(covers.find("080442957X"), std::optional<size_t>(1));
  EXPECT_EQ(covers.find("9780804429573"), std::optional<size_t>(1));
  // Both names give the same key, so the entry at 5 never replaces the one at 4.
  EXPECT_EQ(covers.find("9789634152156"), std::optional<size_t>(4));

  // With the order turned round, the ISBN-13 asked for stands at 2 and its ISBN-10 at 0, so the
  // other form wins here as well.
  IsbnNamedCovers reversed({"ISBN 0-8044-2957-X.png", "080442957X.jpg", "9780804429573.jpg"});
  EXPECT_EQ(reversed.find("9780804429573"), std::optional<size_t>(0));
}

TEST(IsbnNamedCovers, IsEmptyWhenNoEntryIsNamedByAnIsbn) {
  EXPECT_TRUE(IsbnNamedCovers({}).empty());
  // Two digits and twelve digits are neither of the whole lengths, so these names leave nothing in
  // the lookup.
  EXPECT_TRUE(IsbnNamedCovers({"Az ajto.jpg", "12.jpg", "978963415215.jpg"}).empty());
  EXPECT_FALSE(IsbnNamedCovers({"Az ajto.jpg", "963-415-215-5.jpg"}).empty());
}
