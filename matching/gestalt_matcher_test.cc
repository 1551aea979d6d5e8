#include "matching/gestalt_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/textbook_gestalt.h"

// One matcher serves many texts in turn and keeps its buffers; nothing of an earlier text may
// leak into a later count.
TEST(GestaltMatcher, ReusedMatcherCountsLikeTheTextbookForm) {
  std::mt19937 random(31337);
  auto text = [&](size_t length) {
    std::string t;
    for (size_t k = 0; k < length; ++k) t += "ab c"[random() % 4];
    return t;
  };
  GestaltMatcher reused;
  for (int round = 0; round < 2000; ++round) {
    std::string b = text(round % 5 == 0 ? 200 + random() % 60 : random() % 30);
    reused.set_second(b);
    for (int n = 0; n < 8; ++n) {
      std::string a = text(random() % 40);
      ASSERT_EQ(reused.matching_characters(a), textbook_matching_characters(a, b))
          << '"' << a << "\" \"" << b << '"';
    }
  }
}
