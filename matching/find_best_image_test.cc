#include "matching/cover_matching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(FindBestImage, ContainmentFirstThenTheBestRatioAboveThreshold) {
  struct Case {
    const char* name;
    const char* title;
    std::vector<std::string> file_list;
    const char* result;
  } cases[] = {
      {"a later containment beats an earlier ratio", "Őszi levelek",
       {"oszi_levelek_2.jpg", "levelek.png"}, "levelek.png"},
      {"best ratio", "Őszi levelek", {"Őszi_levelek.jpg", "kep.png"}, "Őszi_levelek.jpg"},
      {"equal folded texts, name as listed", "Őszi levelek", {"Őszi levelek.JPG"},
       "Őszi levelek.JPG"},
      {"title in stem, any kind of file", "Őszi levelek",
       {"Őszi levelek – leírás.docx", "Őszi levelek.jpg"}, "Őszi levelek – leírás.docx"},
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
