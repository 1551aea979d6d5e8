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
      {"Ø.png", "O.png"},  // nothing would be left: written in Latin letters (below)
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

// Cleaning alone would leave only the extension of a name written in another script. Such names
// are written in Latin letters first, the Latin letters among them too; the names above, of Latin
// letters only, are not.
TEST(CleanFilename, WritesNamesOfOtherScriptsInLatinLetters) {
  // One such letter sends the whole stem through the transform, so Ø and ß give "O" and "ss" here
  // but vanish in the table above. Quotes made from Cyrillic signs are dropped by the cleaning
  // that follows.
  struct Case {
    const char* script;
    const char* name;
    const char* cleaned;
  } cases[] = {
      {"Cyrillic", "Книга.jpg", "Kniga.jpg"},
      {"Cyrillic, words", "Война и мир.JPG", "Vojna i mir.JPG"},
      {"Cyrillic, signs that become quotes", "Съешь.jpg", "Ses.jpg"},
      {"Greek", "Οδύσσεια.jpg", "Odysseia.jpg"},
      {"Hebrew", "ספר.png", "spr.png"},
      {"Devanagari", "पुस्तक.png", "pustaka.png"},
      {"Han", "東京.jpg", "dong jing.jpg"},
      {"mixed Latin and Cyrillic", "Книга_2 kötet.jpg", "Kniga_2 kotet.jpg"},
      {"Latin letters of a mixed name lose no letter", "Ø Großvater Книга.png",
       "O Grossvater Kniga.png"},
      {"the extension stays as listed", "Книга.фото", "Kniga.фото"},
      {"a malformed byte", "Кни\xFFга.jpg", "Kniga.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_filename_for_joomla(c.name), c.cleaned) << c.script;
}

// A stem whose cleaning would keep no letter or digit would go out as a hidden name (".jpg").
// It is taken in compatibility form and written in Latin letters first; a stem that keeps a letter
// is cleaned as it always was, its ligatures and circled letters dropped.
TEST(CleanFilename, StemsThatWouldKeepNoLetterAreTakenInTheirPlainForm) {
  struct Case {
    const char* name;
    const char* cleaned;
  } cases[] = {
      {"𝔉𝔯𝔞𝔨𝔱𝔲𝔯.jpg", "Fraktur.jpg"},
      {"ﬁ.png", "fi.png"},
      {"Ⓐ.jpg", "A.jpg"},
      {"ＡＢＣ.jpg", "ABC.jpg"},
      {"ﬁnom ﬂóra.jpg", "nom ora.jpg"},
      {"Ⓐ körben.jpg", " korben.jpg"},
      {"!!!.jpg", ".jpg"},
      {"???.png", ".png"},
      {"📚.jpg", ".jpg"},
      {"_-_.jpg", "_-_.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_filename_for_joomla(c.name), c.cleaned) << c.name;
  EXPECT_TRUE(cleaned_name_keeps_letter_or_digit("𝔉𝔯𝔞𝔨𝔱𝔲𝔯.jpg", "Fraktur.jpg"));
  EXPECT_TRUE(cleaned_name_keeps_letter_or_digit("7.jpg", "7.jpg"));
  EXPECT_FALSE(cleaned_name_keeps_letter_or_digit("!!!.jpg", ".jpg"));
  EXPECT_FALSE(cleaned_name_keeps_letter_or_digit("_-_ ..png", "_-_ ..png"));
}

// The transform writes blanks around signs that cleaning drops, and ICU 76 (Debian 13) around the
// CJK Extension characters it cannot write in Latin, where ICU 72 (Debian 12) writes none. Only
// those blanks are squeezed, so both releases give these names; the user's own blanks stay.
TEST(CleanFilename, SqueezesTheBlanksTheTransformWrites) {
  struct Case {
    const char* what;
    const char* name;
    const char* cleaned;
  } cases[] = {
      {"brackets between Han words", "中「」文.jpg", "zhong wen.jpg"},
      {"CJK Extension characters after a word", "Kínai 𮯰𮯱𮯲.jpg", "Kinai .jpg"},
      {"CJK Extension characters before a word", "𮯰𮯱𮯲  Книга.jpg", "  Kniga.jpg"},
      {"CJK Extension characters inside a Han word", "東京𮯰𮯱.jpg", "dong jing.jpg"},
      {"the user's blanks, doubled and at the end", "Книга  2 .jpg", "Kniga  2 .jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_filename_for_joomla(c.name), c.cleaned) << c.what;
}
