/*
 * Pins down what folding keeps, drops and trims, first with fixed expected texts, then by
 * requiring different spellings of one text to fold alike.
 */
#include "matching/cover_matching.h"

#include <gtest/gtest.h>

// A dropped character leaves no space behind, so "Kert_és.ház" becomes one word, while a dash
// between two spaces leaves both. Accented letters keep their base letter, but ß, ø and ł vanish
// whole. Trimming comes after dropping, so a space behind a leading control character goes too.
TEST(Normalize, FoldsCaseAccentsAndPunctuation) {
  struct Case {
    const char* name;
    const char* text;
    const char* folded;
  } cases[] = {
      {"capitals with accents", "ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP", "arvizturo tukorfurogep"},
      {"small with accents", "árvíztűrő tükörfúrógép", "arvizturo tukorfurogep"},
      {"trimmed", "  Őszi levelek  ", "oszi levelek"},
      {"dash leaves its spaces", "Téli mesék – 2. kötet", "teli mesek  2 kotet"},
      {"low line and full stop join", "Kert_és.ház", "kerteshaz"},
      {"punctuation", "Kérdés? Válasz! (3. rész)", "kerdes valasz 3 resz"},
      {"Hungarian quotes", "„Téli mesék”", "teli mesek"},
      {"tab joins", "Őszi\tlevelek", "oszilevelek"},
      {"no-break space joins", "Őszi\u00A0levelek", "oszilevelek"},
      {"line feed joins", "Őszi\nlevelek", "oszilevelek"},
      {"sharp s vanishes", "Großvater", "grovater"},
      {"o with stroke vanishes", "Smørrebrød", "smrrebrd"},
      {"l with stroke vanishes", "Łódź", "odz"},
      {"capital I with dot above", "\u0130", "i"},
      {"full-width letters vanish", "\uFF21\uFF22\uFF23 123", "123"},
      {"Cyrillic vanishes", "Книга", ""},
      {"ligature, fraction, superscript", "ﬁnom ½ kész²", "nom  kesz"},
      {"combining accents", "Te\u0301li me\u0301se\u0301k", "teli mesek"},
      {"inner runs of spaces stay", "a   b", "a   b"},
      {"empty", "", ""},
      {"invalid bytes vanish", "k\xE9p", "kp"},
      {"ASCII only", "  Kert_HAZ-2.0 (uj)\t", "kerthaz20 uj"},
      {"ASCII controls and separators", "\x1F\x0B a \x1C b\x7F ", "a  b"},
      {"ASCII of nothing kept", " _-.!\t", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(normalize(c.text), c.folded) << c.name;
}

TEST(Normalize, PrecomposedAndDecomposedTitlesFoldAlike) {
  EXPECT_EQ(normalize("Árvíztűrő"), normalize("A\u0301rvi\u0301ztu\u030Bro\u030B"));
}

// Plain ASCII text takes a shorter road than text with other characters; both must fold every
// ASCII character alike. A combining acute accent (U+0301) vanishes in folding and sends the text
// down the Unicode road.
TEST(Normalize, AsciiAndUnicodeRoadsAgree) {
  const std::string accent = "\u0301";
  // Stops at 0x7F, since a single byte from 0x80 up is not valid UTF-8. Zero is included: the
  // string is built with a length, so it holds one NUL character.
  for (int c = 0; c < 0x80; ++c) {
    std::string ascii(1, static_cast<char>(c));
    EXPECT_EQ(normalize(ascii), normalize(ascii + accent)) << c;
    // Here the character stands last, where a space must be trimmed; the next check puts it first.
    EXPECT_EQ(normalize(" Xy" + ascii), normalize(" Xy" + accent + ascii)) << c;
    EXPECT_EQ(normalize(ascii + "Ab "), normalize(ascii + "A" + accent + "b ")) << c;
  }
}
