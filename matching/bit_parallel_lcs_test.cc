/*
 * Checks the bit-parallel subsequence lengths against a plain table on random texts, with a few
 * fixed cases for empty and many-word texts. Each test gives the object a first text and then asks
 * for lengths against others. One object serves all rounds of a test, so state left over from a
 * longer text would show up as a wrong length. The generators have fixed seeds, and the random
 * tests print the texts at fault.
 */
#include "matching/bit_parallel_lcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Cell [i][j] is the length for the first i characters of a and the first j of b; row and column 0
// stay zero for the empty prefix. For "ab" and "b", cell [2][1] sees equal characters and takes
// [1][0] + 1 = 1.
size_t lcs_by_table(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> table(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1
                                         : std::max(table[i - 1][j], table[i][j - 1]);
    }
  }
  return table[a.size()][b.size()];
}

}  // namespace

TEST(BitParallelLcs, AgreesWithTheTableAcrossWordBoundaries) {
  std::mt19937 random(99);
  BitParallelLcs lcs;
  // Lengths around 64 and 128 carry from word to word; a tiny alphabet makes long subsequences.
  for (int round = 0; round < 3000; ++round) {
    const std::string alphabet = round % 2 ? "ab" : "abc 0z";
    // Every third round has 0 to 11 characters, the rest 50 to 209, which is one to four words.
    size_t a_size = round % 3 == 0 ? random() % 12 : 50 + random() % 160;
    std::string a, b;
    for (size_t k = 0; k < a_size; ++k) a += alphabet[random() % alphabet.size()];
    for (size_t k = random() % 200; k > 0; --k) b += alphabet[random() % alphabet.size()];
    lcs.set_first(a);
    ASSERT_EQ(lcs.length_with(b), lcs_by_table(a, b)) << '"' << a << "\" \"" << b << '"';
  }
}

TEST(BitParallelLcs, EqualTextsOfManyWords) {
  BitParallelLcs lcs;
  std::string a(64 * 3, 'a');
  lcs.set_first(a);
  EXPECT_EQ(lcs.length_with(a), a.size());
  EXPECT_EQ(lcs.length_with(""), 0u);
  // An empty first text has no words, so the length must come back as 0 without a look at the
  // masks.
  lcs.set_first("");
  EXPECT_EQ(lcs.length_with("abc"), 0u);
}

TEST(BitParallelLcs, StopsEarlyOnlyBelowTheWantedLength) {
  std::mt19937 random(7);
  BitParallelLcs lcs;
  for (int round = 0; round < 3000; ++round) {
    std::string a, b;
    for (size_t k = random() % 150; k > 0; --k) a += "abcd"[random() % 4];
    for (size_t k = random() % 150; k > 0; --k) b += "abcd"[random() % 4];
    size_t exact = lcs_by_table(a, b);
    lcs.set_first(a);
    // With an exact length of 10 this asks for 0, 5, 10, 11 and 19, then for more than b has
    // characters. The first three must give 10; the others may stop early.
    for (size_t wanted : {size_t{0}, exact / 2, exact, exact + 1, exact + 9, b.size() + 1}) {
      size_t got = lcs.length_with(b, wanted);
      if (exact >= wanted) {
        ASSERT_EQ(got, exact) << wanted << " \"" << a << "\" \"" << b << '"';
      } else {
        ASSERT_LT(got, wanted) << '"' << a << "\" \"" << b << '"';
        // A bound below the true length would make the ratio search drop a name that could win.
        ASSERT_GE(got, exact) << '"' << a << "\" \"" << b << '"';
      }
    }
  }
}

TEST(BitParallelLcs, TextsSideBySideAgreeWithTheTable) {
  std::mt19937 random(11);
  BitParallelLcs lcs;
  // Titles up to a full word, the last position included; texts of unequal lengths, some empty,
  // so that each runs on alone after the shortest has ended, and texts of nearly equal lengths,
  // as the matcher hands them, so that most steps go side by side.
  for (int round = 0; round < 4000; ++round) {
    std::string a;
    // Every fifth round fills the word, so that bit 63 is in use.
    size_t a_size = round % 5 == 0 ? 64 : random() % 65;
    for (size_t k = 0; k < a_size; ++k) a += "abc "[random() % 4];
    lcs.set_first(a);
    ASSERT_TRUE(lcs.fits_side_by_side());
    std::string texts[BitParallelLcs::kSideBySide];
    std::string_view views[BitParallelLcs::kSideBySide];
    const size_t near = 20 + random() % 60;
    for (size_t k = 0; k < BitParallelLcs::kSideBySide; ++k) {
      size_t size = round % 2 == 0 ? random() % 90 : near + random() % 3;
      for (size_t n = size; n > 0; --n) texts[k] += "abcd"[random() % 4];
      views[k] = texts[k];
    }
    size_t lengths[BitParallelLcs::kSideBySide];
    lcs.lengths_with(views, lengths);
    for (size_t k = 0; k < BitParallelLcs::kSideBySide; ++k)
      ASSERT_EQ(lengths[k], lcs_by_table(a, texts[k])) << '"' << a << "\" \"" << texts[k] << '"';
  }
  // One character past the word needs a second one, which the side-by-side pass does not handle.
  lcs.set_first(std::string(65, 'a'));
  EXPECT_FALSE(lcs.fits_side_by_side());
}
