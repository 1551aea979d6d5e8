/*
 * Runs tables of titles and listings through the plain search and compares the outcome with what
 * each row expects. The first test looks only at the chosen name; the second looks at the whole
 * result, with its kind, counts and other fits, and holds CoverMatcher to the same expectations.
 * Listing order is part of each case, because ties and multiple fits are settled by position.
 */
#include "matching/cover_matching.h"

#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "matching/cover_matcher.h"
#include "testing/cover_match_printing.h"

// The first row shows why containment has to be tested over the whole listing before any ratio
// counts. "oszi_levelek_2" folds to "oszilevelek2", which shares 11 characters with "oszi levelek"
// and would score 22/24, yet the later "levelek" wins because it lies in the title. The threshold
// rows use a folded title of 22 characters: a stem of 18 sharing 9 gives 18/40, exactly 0.45, and
// loses, while a stem of 15 sharing 9 gives 18/37 and wins.
TEST(FindBestImage, ContainmentFirstThenTheBestRatioAboveThreshold) {
  struct Case {
    const char* name;
    const char* title;
    // Where several stems fit, neither their length nor their closeness to the title counts, short
    // of equality: "a.jpg" beats "regi haz titka.jpg" by standing first.
    std::vector<std::string> file_list;
    // The name exactly as listed, with its accents, capitals and extension; empty when no entry
    // fits.
    const char* result;
  } cases[] = {
      {"a later containment beats an earlier ratio", "Őszi levelek",
       {"oszi_levelek_2.jpg", "levelek.png"}, "levelek.png"},
      {"best ratio", "Őszi levelek", {"Őszi_levelek.jpg", "kep.png"}, "Őszi_levelek.jpg"},
      {"equal folded texts, name as listed", "Őszi levelek", {"Őszi levelek.JPG"},
       "Őszi levelek.JPG"},
      {"title in stem, any kind of file", "Őszi levelek",
       {"Őszi levelek – leírás.docx", "oszi_levelek.jpg"}, "Őszi levelek – leírás.docx"},
      {"an equal stem beats an earlier one in the title", "A kis hercegnő",
       {"A kis herceg.jpg", "A kis hercegnő.jpg"}, "A kis hercegnő.jpg"},
      {"an equal stem beats an earlier one holding the title", "Vuk",
       {"Vukovár.jpg", "Vuk.jpg"}, "Vuk.jpg"},
      {"of equal stems the first", "Vuk", {"Vukovár.jpg", "vuk.png", "Vuk.jpg"}, "vuk.png"},
      {"title in stem", "Téli mesék", {"teli mesek 2. kotet.jpg"}, "teli mesek 2. kotet.jpg"},
      {"equal ratios keep the earliest", "Téli mesék", {"mesek 1.jpg", "mesek 2.jpg"},
       "mesek 1.jpg"},
      {"equal ratios, other order", "Téli mesék", {"mesek 2.jpg", "mesek 1.jpg"}, "mesek 2.jpg"},
      {"no ratio above 0.45", "A régi ház titka", {"borito.jpg", "kep_01.png"}, ""},
      {"exactly 0.45 is not above", "Kertészkedés kezdőknek", {"kezdoknek-borito-kep.jpg"}, ""},
      {"18/37 is above", "Kertészkedés kezdőknek",
       {"kezdoknek-borito-kep.jpg", "kezdoknek_borito.jpg"}, "kezdoknek_borito.jpg"},
      {"empty folded stem takes part in no containment", "Őszi levelek",
       {"___.jpg", "oszi levelek.jpg"}, "oszi levelek.jpg"},
      {"empty folded stems alone", "Őszi levelek", {"___.jpg", "\U0001F4DA.jpg", "!!!.png"}, ""},
      {"title folds to nothing, no stem holds it", "Книга", {"Thumbs.db", "kep.jpg"}, ""},
      {"title folds to nothing, found as written in lower case", "Книга",
       {"kep.jpg", "КНИГА - 2. kötet.jpg"}, "КНИГА - 2. kötet.jpg"},
      {"as written, an equal stem beats an earlier one holding the title", "Книга",
       {"Книга - 2. kötet.jpg", "КНИГА.png"}, "КНИГА.png"},
      {"punctuation title found as written", "!!! ???", {"___.jpg", "x !!! ???.png"},
       "x !!! ???.png"},
      {"written form disregards how accents are encoded", "\u0401\u0436",
       {"\u0415\u0308\u0436.jpg"}, "\u0415\u0308\u0436.jpg"},
      {"a stem that folds to nothing, found as written", "\U0001F4DA", {"a.jpg", "\U0001F4DA.jpg"},
       "\U0001F4DA.jpg"},
      {"empty title", "", {"kep.jpg", "borito.png"}, ""},
      {"short stem inside the title", "A régi ház titka", {"a.jpg", "regi haz titka.jpg"}, "a.jpg"},
      {"sub-folder", "A régi ház titka", {"regi", "borito.jpg"}, "regi"},
      {"empty list", "Őszi levelek", {}, ""},
      {"decomposed title", "O\u030Bszi levelek", {"kep.png", "Őszi levelek.jpg"},
       "Őszi levelek.jpg"},
      {"extension is not looked at", "jpg", {"kep.jpg", "jpg.png"}, "jpg.png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find_best_image(c.title, c.file_list), c.result) << c.name;
  }
}

// The review shows the other entries that fit as a doubt, so they must be named, and only when the
// winner is not the entry named exactly after the title. The matcher must say the same.
TEST(FindBestCover, NamesTheOtherFitsUnlessAStemEqualsTheTitle) {
  // Thirteen volumes all hold the title "mesek". The first wins and the other twelve are counted,
  // but only ten are named, so this list has to stay longer than eleven entries to show the limit.
  std::vector<std::string> many_volumes;
  for (int volume = 1; volume <= 13; ++volume)
    many_volumes.push_back("Mesék " + std::to_string(volume) + ".jpg");
  struct Case {
    const char* name;
    const char* title;
    std::vector<std::string> file_list;
    // The kind describes the winner alone: with "herceg" first, the result is kStemInTitle
    // although a later fit holds the title instead. An equal stem is reported as kStemInTitle when
    // folded texts are compared, but as kTitleInStem when the title is looked for as written. The
    // last two values are the indexes of the other fits and their full count; rows that leave them
    // out expect no other fits.
    std::optional<CoverMatch> expected;
  } cases[] = {
      {"equal stem, no others", "Vuk", {"Vukovár.jpg", "Vuk és Karak.jpg", "kep.jpg", "VUK.jpg"},
       CoverMatch{3, MatchKind::kStemInTitle, 0, 0}},
      {"the first and the other", "Vuk", {"Vukovár.jpg", "kep.jpg", "Vuk és Karak.jpg"},
       CoverMatch{0, MatchKind::kTitleInStem, 0, 0, {2}, 1}},
      {"both tests among the fits", "A kis hercegnő",
       {"kep.jpg", "herceg.jpg", "A kis hercegnő 2.jpg", "kis.png"},
       CoverMatch{1, MatchKind::kStemInTitle, 0, 0, {2, 3}, 2}},
      {"one fit alone", "Vuk", {"kep.jpg", "Vukovár.jpg"},
       CoverMatch{1, MatchKind::kTitleInStem, 0, 0}},
      {"ten named, all counted", "Mesék", many_volumes,
       CoverMatch{0, MatchKind::kTitleInStem, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 12}},
      {"a short title", "Ég", {"Égig érő fa.jpg", "Az ég.png", "kep.jpg"},
       CoverMatch{0, MatchKind::kTitleInStem, 0, 0, {1}, 1}},
      {"as written", "Книга", {"Книга - 2. kötet.jpg", "kep.jpg", "книга 3.png"},
       CoverMatch{0, MatchKind::kTitleInStem, 0, 0, {2}, 1}},
      {"as written, equal stem", "Книга", {"Книга - 2. kötet.jpg", "книга.png", "Книга 3.png"},
       CoverMatch{1, MatchKind::kTitleInStem, 0, 0}},
      {"a ratio names none", "Kertészkedés kezdőknek",
       {"kezdoknek_borito.jpg", "kezdoknek-borito-kep.jpg"},
       CoverMatch{0, MatchKind::kRatio, 9, 37}},
      {"nothing fits", "A régi ház titka", {"borito.jpg"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_best_cover(c.title, c.file_list), c.expected);
    // A matcher built from the same listing must agree in every field, including which other fits
    // are named.
    EXPECT_EQ(CoverMatcher(c.file_list).match(c.title), c.expected);
  }
}
