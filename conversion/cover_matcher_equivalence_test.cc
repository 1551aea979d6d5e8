#include "conversion/cover_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "conversion/cover_matching.h"

namespace {

// Titles and names drawn from one small stock of words, so that names come close to titles in
// many ways: typos, missing words, joined words, accents dropped, long stems, empty stems.
class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  std::string title() {
    switch (pick(12)) {
      case 0: return "";
      case 1: return "Книга";
      case 2: return words(40 + pick(30));  // long titles: several words of LCS bits
      default: return words(1 + pick(4));
    }
  }

  std::string name() {
    std::string stem;
    switch (pick(14)) {
      case 0: stem = "___"; break;
      case 1: stem = words(60 + pick(20)); break;  // 200 and more folded characters
      case 2: stem = "IMG_" + std::to_string(1000 + pick(9000)); break;
      case 3: stem = "kezdoknek-borito-kep"; break;  // exactly 0.45 against one title
      default: stem = noisy(words(1 + pick(4))); break;
    }
    static const char* const extensions[] = {".jpg", ".JPG", ".png", "", ".jpeg"};
    return stem + extensions[pick(5)];
  }

 private:
  size_t pick(size_t n) { return random_() % n; }

  std::string words(size_t count) {
    static const char* const stock[] = {
        "Őszi", "levelek", "Téli", "mesék", "kert", "ház", "titka", "régi", "Kertészkedés",
        "kezdőknek", "árvíztűrő", "tükörfúrógép", "kötet", "2.", "A", "az", "új", "élet",
        "Ünnep", "fű", "szél", "köd", "Ágnes", "Győr", "tó"};
    std::string text;
    for (size_t n = 0; n < count; ++n) {
      if (n > 0) text += pick(6) == 0 ? "_" : " ";
      text += stock[pick(std::size(stock))];
    }
    return text;
  }

  std::string noisy(std::string text) {
    if (pick(3) == 0 && text.size() > 2) text.erase(pick(text.size() - 1), 1);  // may split a char
    if (pick(3) == 0) text.insert(pick(text.size() + 1), 1, "xyzq"[pick(4)]);
    if (pick(4) == 0) text += "_borito";
    if (pick(5) == 0) text = "Szabo_" + text;
    if (pick(6) == 0 && text.size() > 6) text.resize(text.size() * 2 / 3);
    return text;
  }

  std::mt19937 random_;
};

}  // namespace

TEST(CoverMatcher, AgreesWithFindBestImageOnGeneratedFolders) {
  Generator generate(8128);
  size_t by_ratio = 0, none = 0;
  for (int folder = 0; folder < 60; ++folder) {
    std::vector<std::string> names;
    size_t count = folder % 10 == 0 ? 0 : 1 + generate.title().size() % 40;
    for (size_t n = 0; n < count; ++n) names.push_back(generate.name());
    CoverMatcher matcher(names);
    std::vector<std::string> titles = {"Kertészkedés kezdőknek"};
    for (int n = 0; n < 40; ++n) titles.push_back(generate.title());
    for (const std::string& title : titles) {
      SCOPED_TRACE("title \"" + title + "\", folder " + std::to_string(folder));
      std::string expected = find_best_image(title, names);
      std::optional<CoverMatch> got = matcher.match(title);
      ASSERT_EQ(got ? names[got->index] : std::string(), expected);
      if (!got) {
        ++none;
        continue;
      }
      // The earliest of equal names: nothing before the index may give the same result.
      for (size_t i = 0; i < got->index; ++i) ASSERT_NE(names[i], expected);
      if (got->kind != MatchKind::kRatio) continue;
      ++by_ratio;
      std::string a = normalize(title), b = normalize(split_stem_extension(expected).stem);
      EXPECT_EQ(got->matched, matching_characters(a, b));
      EXPECT_EQ(got->total, a.size() + b.size());
    }
  }
  // The generated data must exercise the ratio stage and the empty result, not only containment.
  EXPECT_GT(by_ratio, 50u);
  EXPECT_GT(none, 50u);
}
