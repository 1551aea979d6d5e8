/*
 * Returns the program's usage texts as finished strings, each ending in a line feed, and prints
 * nothing itself.
 */
#include "cli/usage.h"

// The first line also opens help_text, so a change to the call's form belongs in both.
std::string short_usage() {
  return "Használat: pelkor-xml-cli [kapcsolók] DOKUMENTUM KÉPMAPPA\n"
         "Részletek: pelkor-xml-cli --help\n";
}

// The documentation test parses this layout. An option line starts with two blanks and a dash, or
// six blanks and two dashes, and its option ends at the first double blank: "  -o, --output FÁJL
// a generált" yields "-o, --output FÁJL". A new option must also appear in both manual pages and
// the completion. The formats are read from "A DOKUMENTUM" up to the first semicolon, so a new one
// belongs before it.
std::string help_text() {
  return "Használat: pelkor-xml-cli [kapcsolók] DOKUMENTUM KÉPMAPPA\n"
         "\n"
         "A dokumentum könyvtáblázataiból és a képek mappájából elkészíti a BookLibrary\n"
         "XML importfájlját, ugyanúgy, ahogy az ablakos program. A DOKUMENTUM Word (.docx,\n"
         ".docm, .dotx), OpenDocument szöveg (.odt, .ott, .fodt), vagy ha a LibreOffice\n"
         "Writer telepítve van, régi Word (.doc) vagy RTF (.rtf) dokumentum, amelyet a\n"
         "LibreOffice alakít át; a formátumot a tartalmából ismeri fel, nem a\n"
         "kiterjesztéséből.\n"
         "\n"
         "Kapcsolók:\n"
         "  -o, --output FÁJL   a generált XML neve (alapértelmezés: import.xml)\n"
         "      --check         csak ellenőriz: minden táblázatot beolvas, minden könyvhöz\n"
         "                      képet keres, és az összes hibát kiírja; fájlt nem ír\n"
         "      --report        könyvenként egy tabulátorral tagolt sor: táblázat, cím,\n"
         "                      a talált kép, a tisztított név, az egyezés módja, ISBN\n"
         "      --report-html FÁJL\n"
         "                      HTML oldal, amely minden könyvet a kapott borítóképe mellett\n"
         "                      mutat, a gyenge egyezéseket kiemelve (--check mellett is)\n"
         "      --covers-to MAPPA\n"
         "                      az XML után a könyvek képeit a tisztított nevükön ebbe a\n"
         "                      mappába másolja, így a mappa feltölthető a covers mappába\n"
         "      --tables        nem alakít át: JSON-ban kiírja, amit a dokumentum\n"
         "                      táblázataiból beolvas (a KÉPMAPPA ekkor elhagyható)\n"
         "  -h, --help          ez a súgó\n"
         "      --version       a program változata\n"
         "\n"
         "Kilépési kód: 0 siker, 1 hiba az átalakításban vagy az ellenőrzésben,\n"
         "2 hibás parancssor.\n";
}

// The std::string on the left makes each + join text.
std::string version_text() { return std::string("pelkor-xml-cli ") + PELKOR_VERSION + "\n"; }
