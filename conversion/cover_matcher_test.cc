/*
 * Checks one small folder against titles that reach each kind of match, no match, and the empty
 * title.
 */
#include "conversion/cover_matcher.h"

#include <gtest/gtest.h>

#include "conversion/cover_matching.h"

TEST(CoverMatcher, TellsHowEachTitleMatched) {
  CoverMatcher matcher({"___x.jpg", "oszi_levelek_2.jpg", "levelek.png", "teli mesek 2. kotet.jpg",
                        "kezdoknek_borito.jpg"});
  // Folding drops the underscore: "kerteszkedes kezdoknek" has 22 characters and "kezdoknekborito"
  // 15, which gives the total of 37, with the 9 of "kezdoknek" matched. Likewise "oszilevelek2"
  // does not contain "oszi levelek", so the first title goes on to "levelek".
  struct Case {
    const char* title;
    std::optional<CoverMatch> expected;
  } cases[] = {
      {"Őszi levelek", CoverMatch{2, MatchKind::kStemInTitle, 0, 0}},
      {"Téli mesék", CoverMatch{3, MatchKind::kTitleInStem, 0, 0}},
      {"Kertészkedés kezdőknek", CoverMatch{4, MatchKind::kRatio, 9, 37}},
      {"A régi ház titka", std::nullopt},
      {"", CoverMatch{0, MatchKind::kTitleInStem, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::optional<CoverMatch> got = matcher.match(c.title);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_EQ(got->index, c.expected->index);
    EXPECT_EQ(got->kind, c.expected->kind);
    EXPECT_EQ(got->matched, c.expected->matched);
    EXPECT_EQ(got->total, c.expected->total);
  }
  EXPECT_EQ(matcher.file_list().size(), 5u);
}
