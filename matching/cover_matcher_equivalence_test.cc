#include "matching/cover_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "matching/cover_matching.h"
#include "testing/cover_match_printing.h"

namespace {

// Folders and titles drawn from one small stock of words, so that names come close to titles in
// many ways: typos, missing words, joined words, accents dropped, long stems, empty stems, and
// titles and stems that fold to nothing but are found as written.
class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  size_t pick(size_t n) { return random_() % n; }

  std::string title() {
    switch (pick(18)) {
      case 0: return "";
      case 1: return "Книга";
      case 16: return "!!! ???";
      case 17: return pick(2) ? "КНИГА" : "Е\u0308ж";  // upper case; a decomposed letter
      case 2: return words(40 + pick(60));  // several words of LCS bits
      case 3: return "Kertészkedés kezdőknek";
      default: return words(1 + pick(4));
    }
  }

  // with_empty: some stems fold to nothing; with_long: some fold to 200 characters or more.
  std::string name(bool with_empty, bool with_long) {
    std::string stem;
    switch (pick(18)) {
      case 0: stem = with_empty ? "___" : "IMG_0001"; break;
      case 16: stem = with_empty ? "\U0001F4DA" : "!!! ??? borító"; break;
      case 17: {
        static const char* const written[] = {"Книга", "книга - 2. kötet", "Ёжик", "ёж", "!!! ???"};
        stem = written[pick(std::size(written))];
        break;
      }
      case 1: stem = with_long ? words(60 + pick(20)) : "DSC" + std::to_string(pick(99999)); break;
      case 2: stem = "IMG_" + std::to_string(1000 + pick(9000)); break;
      case 3: stem = "kezdoknek-borito-kep"; break;  // exactly 0.45 against one title
      case 4: stem = "mesek " + std::to_string(pick(3)); break;  // equal ratios
      default: stem = noisy(words(1 + pick(4))); break;
    }
    static const char* const extensions[] = {".jpg", ".JPG", ".png", "", ".jpeg"};
    return stem + extensions[pick(5)];
  }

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

 private:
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

struct Ratio {
  size_t matched;
  size_t total;
};

Ratio ratio_of(const std::string& folded_title, const std::string& name) {
  std::string stem = normalize(split_stem_extension(name).stem);
  return {matching_characters(folded_title, stem), folded_title.size() + stem.size()};
}

// How the plain scan settles the containment of the name at `index`: its stem in the title is
// tested first.
MatchKind containment_kind(const std::string& title, const std::string& name) {
  std::string folded_title = normalize(title);
  if (folded_title.empty()) return MatchKind::kTitleInStem;  // found as written
  std::string stem = normalize(split_stem_extension(name).stem);
  return folded_title.find(stem) != std::string::npos ? MatchKind::kStemInTitle
                                                      : MatchKind::kTitleInStem;
}

}  // namespace

TEST(CoverMatcher, AgreesWithFindBestImageOnGeneratedFolders) {
  Generator generate(8128);
  size_t by_ratio = 0, none = 0, written = 0, written_several = 0, past_empty_stems = 0, ties = 0,
         exactly_threshold = 0;
  for (int folder = 0; folder < 150; ++folder) {
    std::vector<std::string> names;
    size_t count = folder % 15 == 0 ? 0 : 1 + generate.pick(folder % 3 == 0 ? 300 : 40);
    for (size_t n = 0; n < count; ++n) names.push_back(generate.name(folder % 4 == 1, folder % 2));
    CoverMatcher matcher(names);
    for (int n = 0; n < 30; ++n) {
      std::string title = generate.title();
      SCOPED_TRACE("title \"" + title + "\", folder " + std::to_string(folder));
      std::string expected = find_best_image(title, names);
      std::optional<CoverMatch> got = matcher.match(title);
      ASSERT_EQ(got ? names[got->index] : std::string(), expected);
      ASSERT_EQ(got, find_best_cover(title, names));
      if (!got) {
        ++none;
        continue;
      }
      // Equal names share a folded stem, so the first of them is the one found.
      for (size_t i = 0; i < got->index; ++i) ASSERT_NE(names[i], expected);
      if (normalize(title).empty()) {
        ++written;
        written_several += got->other_fit_count > 0;
      } else {
        for (size_t i = 0; i < got->index; ++i) {
          if (normalize(split_stem_extension(names[i]).stem).empty()) {
            ++past_empty_stems;
            break;
          }
        }
      }
      if (got->kind != MatchKind::kRatio) {
        EXPECT_EQ(got->kind, containment_kind(title, expected));
        continue;
      }
      ++by_ratio;
      std::string folded_title = normalize(title);
      Ratio winner = ratio_of(folded_title, expected);
      EXPECT_EQ(got->matched, winner.matched);
      EXPECT_EQ(got->total, winner.total);
      for (size_t i = got->index + 1; i < names.size(); ++i) {
        Ratio later = ratio_of(folded_title, names[i]);
        ties += later.matched * winner.total == winner.matched * later.total &&
                names[i] != expected;
        exactly_threshold += 40 * later.matched == 9 * later.total;
      }
    }
  }
  // The generated data must reach every rule, not only the first containment.
  EXPECT_GT(by_ratio, 100u);
  EXPECT_GT(none, 100u);
  EXPECT_GT(written, 10u);
  EXPECT_GT(written_several, 5u);
  EXPECT_GT(past_empty_stems, 10u);
  EXPECT_GT(ties, 10u);
  EXPECT_GT(exactly_threshold, 0u);
}

// Large folders, where the containment stage looks only at names sharing runs of characters with
// the title: short stems of one or two characters, stems equal to titles, stems that hold them.
TEST(CoverMatcher, AgreesWithFindBestImageOnLargeFolders) {
  Generator generate(31337);
  size_t stem_in_title = 0, title_in_stem = 0;
  for (int folder = 0; folder < 6; ++folder) {
    std::vector<std::string> names;
    for (size_t n = 0; n < 1500; ++n) {
      switch (generate.pick(40)) {
        case 0: names.push_back(std::string(1, "aoez"[generate.pick(4)]) + ".jpg"); break;
        case 1: names.push_back(std::string("az_") + "io"[generate.pick(2)] + ".png"); break;
        case 2: names.push_back(generate.title() + " - " + generate.title() + ".jpg"); break;
        default: names.push_back(generate.name(folder % 2 == 0, folder % 3 == 0));
      }
    }
    // The rare short stems sit late in the list, so that longer ones are found first.
    std::stable_partition(names.begin(), names.end(), [](const std::string& name) {
      return normalize(split_stem_extension(name).stem).size() >= 3;
    });
    CoverMatcher matcher(names);
    for (int n = 0; n < 200; ++n) {
      std::string title = generate.title();
      SCOPED_TRACE("title \"" + title + "\", folder " + std::to_string(folder));
      std::string expected = find_best_image(title, names);
      std::optional<CoverMatch> got = matcher.match(title);
      ASSERT_EQ(got ? names[got->index] : std::string(), expected);
      ASSERT_EQ(got, find_best_cover(title, names));
      if (got && got->kind != MatchKind::kRatio) {
        EXPECT_EQ(got->kind, containment_kind(title, expected));
        (got->kind == MatchKind::kStemInTitle ? stem_in_title : title_in_stem) += 1;
      }
    }
  }
  EXPECT_GT(stem_in_title, 50u);
  EXPECT_GT(title_in_stem, 50u);
}

// Folders where a title's own cover competes with names that also fit it: shorter titles of the
// same words ("A kis herceg" for "A kis hercegnő"), longer ones, and the own cover respelled, in
// any order, sometimes missing, sometimes in a crowd of more fits than are named.
TEST(CoverMatcher, AgreesWithFindBestCoverWhenSeveralNamesFit) {
  Generator generate(4711);
  size_t equal_after_fits = 0, several_fits = 0, past_named = 0, stem_in_title = 0,
         title_in_stem = 0;
  for (int folder = 0; folder < 120; ++folder) {
    std::vector<std::string> names, titles;
    bool crowded = folder % 5 == 0;
    for (size_t book = 0, books = 1 + generate.pick(4); book < books; ++book) {
      std::string title = generate.words(1 + generate.pick(4));
      titles.push_back(title);
      if (generate.pick(crowded ? 2 : 4) != 0) names.push_back(title + ".jpg");
      if (generate.pick(3) == 0) names.push_back(title + "!.PNG");  // the same stem, folded
      std::string upper = title;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (generate.pick(3) == 0) names.push_back(upper + ".jpeg");
      size_t prefix = 1 + generate.pick(title.size());
      names.push_back(title.substr(0, prefix) + ".jpg");  // may cut a letter in two
      titles.push_back(title.substr(0, prefix));
      for (size_t n = 0, longer = generate.pick(crowded ? 20 : 4); n < longer; ++n)
        names.push_back(title + " " + generate.words(1) + ".jpg");
      if (generate.pick(2) == 0) names.push_back("Szabo_" + title + "_borito.jpg");
    }
    for (size_t n = 0, noise = generate.pick(30); n < noise; ++n)
      names.push_back(generate.name(folder % 4 == 1, false));
    for (size_t n = names.size(); n > 1; --n) std::swap(names[n - 1], names[generate.pick(n)]);
    for (int n = 0; n < 5; ++n) titles.push_back(generate.title());

    CoverMatcher matcher(names);
    for (const std::string& title : titles) {
      SCOPED_TRACE("title \"" + title + "\", folder " + std::to_string(folder));
      std::optional<CoverMatch> got = matcher.match(title);
      ASSERT_EQ(got, find_best_cover(title, names));
      if (!got || got->kind == MatchKind::kRatio) continue;
      (got->kind == MatchKind::kStemInTitle ? stem_in_title : title_in_stem) += 1;
      several_fits += got->other_fit_count > 0;
      past_named += got->other_fit_count > kOtherFitsNamed;
      std::string folded_title = normalize(title);
      if (got->other_fit_count > 0 || folded_title.empty()) continue;
      for (size_t i = 0; i < got->index; ++i) {
        std::string stem = normalize(split_stem_extension(names[i]).stem);
        if (!stem.empty() && (folded_title.find(stem) != std::string::npos ||
                              stem.find(folded_title) != std::string::npos)) {
          ++equal_after_fits;
          break;
        }
      }
    }
  }
  // The generated data must reach every case, not only the equal stem.
  EXPECT_GT(equal_after_fits, 100u);
  EXPECT_GT(several_fits, 50u);
  EXPECT_GT(past_named, 5u);
  EXPECT_GT(stem_in_title, 100u);
  EXPECT_GT(title_in_stem, 50u);
}
