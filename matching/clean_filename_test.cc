#include "matching/cover_matching.h"

#include <gtest/gtest.h>

TEST(CleanFilename, KeepsSafeStemCharactersAndTheExtensionAsItIs) {
  struct Case {
    const char* name;
    const char* cleaned;
  } cases[] = {
      {"Árvíztűrő tükörfúrógép.jpg", "Arvizturo tukorfurogep.jpg"},
      {"ÁÉÍÓÖŐÚÜŰ áéíóöőúüű.png", "AEIOOOUUU aeiooouuu.png"},
      {"Téli mesék (2. kiadás), 1. kötet.JPG", "Teli mesek 2. kiadas 1. kotet.JPG"},
      {"Kék_madár-2.Jpeg", "Kek_madar-2.Jpeg"},
      {"borító.jpég", "borito.jpég"},
      {"  szóközök  .png", "  szokozok  .png"},
      {"Őszi & téli!.gif", "Oszi  teli.gif"},
      {"Großvater.png", "Grovater.png"},
      {"Ø.png", ".png"},
      {"a.b.c.jpg", "a.b.c.jpg"},
      {".hidden", ".hidden"},
      {"..jpg", "..jpg"},
      {"könyv", "konyv"},
      {"Kép.JPG", "Kep.JPG"},
      {"Kép.jpg", "Kep.jpg"},
      {"Kep.jpg", "Kep.jpg"},
      {"Ke\u0301p.jpg", "Kep.jpg"},
      {"k\xE9p.jpg", "kp.jpg"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_filename_for_joomla(c.name), c.cleaned) << c.name;
}
