#include "matching/cover_matching.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/textbook_gestalt.h"

namespace {

struct RatioCase {
  const char* name;
  std::string a;
  std::string b;
  size_t matched;
  size_t total;
};

void expect_ratio(const RatioCase& c) {
  SCOPED_TRACE(c.name);
  ASSERT_EQ(c.a.size() + c.b.size(), c.total);
  EXPECT_EQ(matching_characters(c.a, c.b), c.matched);
  EXPECT_EQ(similarity_ratio(c.a, c.b), 2.0 * c.matched / c.total);
}

}  // namespace

TEST(SimilarityRatio, GestaltMatchOfFoldedTexts) {
  const RatioCase cases[] = {
      {"one run", "abcd", "bcde", 3, 8},
      {"earliest run in a pairs first", "tide", "diet", 1, 8},
      {"swapped", "diet", "tide", 2, 8},
      {"space missing in b", "oszi levelek", "oszilevelek", 11, 23},
      {"volume number", "teli mesek", "mesek 1", 5, 17},
      {"suffix word", "kerteszkedes kezdoknek", "kezdoknek borito", 9, 38},
      {"suffix joined", "kerteszkedes kezdoknek", "kezdoknekborito", 9, 37},
      {"exactly 0.45", "kerteszkedes kezdoknek", "kezdoknekboritokep", 9, 40},
      {"nothing common", "abc", "xyz", 0, 6},
      // The ratios behind the choices of find_best_image's cases.
      {"joined with a volume number", "oszi levelek", "oszilevelek2", 11, 24},
      {"one letter in common", "oszi levelek", "kep", 1, 15},
      {"generic cover name", "a regi haz titka", "borito", 3, 22},
      {"camera-like name", "a regi haz titka", "kep01", 1, 21},
      {"a empty", "", "abc", 0, 3},
      {"b empty", "abc", "", 0, 3},
  };
  for (const RatioCase& c : cases) expect_ratio(c);
  EXPECT_EQ(similarity_ratio("", ""), 1.0);
  EXPECT_FALSE(similarity_ratio("kerteszkedes kezdoknek", "kezdoknekboritokep") > 0.45);
  EXPECT_TRUE(similarity_ratio("kerteszkedes kezdoknek", "kezdoknekborito") > 0.45);
}

TEST(SimilarityRatio, PopularCharactersOfLongSecondTexts) {
  const RatioCase cases[] = {
      // x occurs 199 times in 200 characters: popular, no run can be found, and the ranges
      // begin differently.
      {"popular, different beginnings", "xxxx", "y" + std::string(199, 'x'), 0, 204},
      // 199 characters: nothing is popular.
      {"below 200 characters", "xxxx", "y" + std::string(198, 'x'), 4, 203},
      // The empty run widens over the common beginning.
      {"empty run widens", "xxxx", std::string(200, 'x'), 4, 204},
      {"empty run cannot widen", "zxxxx", std::string(200, 'x'), 0, 205},
      // 4 of 200 is popular (more than 3), 3 is not.
      {"three is not popular", "qqq", "qqq" + std::string(197, 'x'), 3, 203},
      {"four is popular", "aqqqq", "qqqq" + std::string(196, 'x'), 0, 205},
      // A popular character is taken in by widening from a run of others.
      {"widening over popular", "bqqqqc", "bqqqqc" + std::string(194, 'x'), 6, 206},
  };
  for (const RatioCase& c : cases) expect_ratio(c);
}

namespace {

// Mostly a few common characters, sometimes any of the 37 folded ones, so that long texts hold
// both popular and rare characters.
std::string random_text(std::mt19937& random, size_t length, const std::string& common) {
  static const std::string folded = "abcdefghijklmnopqrstuvwxyz0123456789 ";
  std::string text;
  for (size_t n = 0; n < length; ++n) {
    const std::string& from = random() % 10 < 7 ? common : folded;
    text += from[random() % from.size()];
  }
  return text;
}

}  // namespace

TEST(SimilarityRatio, AgreesWithTheTextbookFormOnShortTexts) {
  std::mt19937 random(20261215);
  for (int round = 0; round < 20000; ++round) {
    std::string a = random_text(random, random() % 13, "ab");
    std::string b = random_text(random, random() % 13, "ab");
    ASSERT_EQ(matching_characters(a, b), textbook_matching_characters(a, b))
        << '"' << a << "\" \"" << b << '"';
  }
}

TEST(SimilarityRatio, AgreesWithTheTextbookFormWithPopularCharacters) {
  std::mt19937 random(4711);
  for (int round = 0; round < 1500; ++round) {
    std::string b = random_text(random, 195 + random() % 130, "ab ");
    std::string a = random_text(random, random() % 48, "ab ");
    if (round % 3 == 0) a = b.substr(random() % 150, random() % 40) + a;  // long shared runs
    ASSERT_EQ(matching_characters(a, b), textbook_matching_characters(a, b))
        << '"' << a << "\" \"" << b << '"';
  }
}
