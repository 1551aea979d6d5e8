#include "matching/cover_matcher.h"

#include <gtest/gtest.h>

#include "matching/cover_matching.h"

TEST(CoverMatcher, TellsHowEachTitleMatched) {
  CoverMatcher matcher({"___x.jpg", "oszi_levelek_2.jpg", "levelek.png", "teli mesek 2. kotet.jpg",
                        "kezdoknek_borito.jpg"});
  struct Case {
    const char* title;
    std::optional<CoverMatch> expected;
  } cases[] = {
      {"Őszi levelek", CoverMatch{2, MatchKind::kStemInTitle, 0, 0}},
      {"Téli mesék", CoverMatch{3, MatchKind::kTitleInStem, 0, 0}},
      {"Kertészkedés kezdőknek", CoverMatch{4, MatchKind::kRatio, 9, 37}},
      {"A régi ház titka", std::nullopt},
      {"", std::nullopt},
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

// The matcher measures the name with the most characters in common with the title first; of
// equal ratios the earlier name must still win, and a ratio of exactly 0.45 must still lose.
TEST(CoverMatcher, EqualRatiosAndTheThresholdWhateverTheOrderOfMeasuring) {
  struct Case {
    const char* name;
    const char* title;
    std::vector<std::string> file_list;
    std::optional<size_t> index;
  } cases[] = {
      // Both 5/17; "mesek i" shares seven characters with the title, "mesek 1" six.
      {"earlier name, fewer shared characters", "Téli mesék", {"mesek 1.jpg", "mesek i.jpg"}, 0},
      {"earlier name, more shared characters", "Téli mesék", {"mesek i.jpg", "mesek 1.jpg"}, 0},
      {"exactly 0.45", "Kertészkedés kezdőknek", {"kezdoknek-borito-kep.jpg"}, std::nullopt},
      {"0.45 then above", "Kertészkedés kezdőknek",
       {"kezdoknek-borito-kep.jpg", "kezdoknek_borito.jpg"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<CoverMatch> got = CoverMatcher(c.file_list).match(c.title);
    ASSERT_EQ(got.has_value(), c.index.has_value());
    EXPECT_EQ(find_best_image(c.title, c.file_list), got ? c.file_list[got->index] : "");
    if (got) {
      EXPECT_EQ(got->index, *c.index);
    }
  }
}

// A title that many pictures fit is answered once and handed out again: to the same title and to
// one that folds alike, but never to another title, however alike.
TEST(CoverMatcher, TitlesThatManyPicturesFitAreAnsweredAsTheRules) {
  std::vector<std::string> file_list;
  for (int i = 1; i <= 40; ++i) file_list.push_back("Vuk es Karak " + std::to_string(i) + ".jpg");
  file_list.push_back("Karak.jpg");
  CoverMatcher matcher(file_list);
  for (const char* title : {"Vuk", "VUK", "Vük", "Karak", "Vuk", "Karak", "vuk es", "Vuk"}) {
    SCOPED_TRACE(title);
    EXPECT_EQ(matcher.match(title), find_best_cover(title, file_list));
  }
  std::optional<CoverMatch> vuk = matcher.match("Vuk");
  ASSERT_TRUE(vuk);
  EXPECT_EQ(vuk->other_fit_count, 39u);
}
