/*
 * Builds the fixed Hungarian content of two dialogs and the address their link opens. Both looks
 * are made the same way: a title, a size and a wrap length given as text, then a body joined from
 * a list of lines. The lines common to both bodies are constants, so a change to one shows in both
 * dialogs.
 */
#include "window/dialog_look.h"

#include <initializer_list>

namespace {

const char kTitleLine[] = "Pelkor XML Generátor";
const char kCreditLine[] = "Készítette: a Pelkor csapata";
const char kClosingLine[] = "© 2026 Pelkor. Minden jog fenntartva.";

// Puts a line feed between lines and none after the last, so {"a", "", "b"} gives "a\n\nb" and an
// empty entry shows as a blank line. The flag, unlike a test for empty text, keeps the line feed
// after an empty first entry.
std::string join_lines(std::initializer_list<const char*> lines) {
  std::string text;
  bool first = true;
  for (const char* line : lines) {
    if (!first) text += '\n';
    text += line;
    first = false;
  }
  return text;
}

}  // namespace

// Commas decide the line breaks: neighbouring literals without one merge into a single line, which
// is how long sentences span several source rows. The fields are filled by position and all are
// strings, so swapped values would still compile.
DialogLook info_dialog_look() {
  return {
      "Információ", "750x680", "700",
      join_lines({
          kTitleLine,
          "",
          kCreditLine,
          "",
          "Ez a program Word (.docx) táblázataiból vonja ki az adatokat és generál BookLibrary ",
          "kompatibilis XML fájlt, amit aztán simán importálni kell a booklibrary componensébe.",
          "",
          "HASZNÁLATA:",
          "",
          "1.) Válaszd ki a .docx fájlt, ami tartalmazza a könyv adatokat!",
          " - Előtte érdemes átnézni, hogy az egyes táblázatok nincsennek-e véletlenül "
          "egyesítve, mert az hiányt fog okozni.",
          " - Ha hiányzik a szerző, ami előfordul néha, akkor felveszi \"Ismeretlen\" szerzővel.",
          " - Ha nincs ISBN szám, akkor megáll a script és figyelmeztet, hhogy melyik könyvnél "
          "hiányzik az ISBN szám.",
          "2.) Majd válaszd ki a hozzá tartozó képeket tartalmazó mappát, ha mindent jól "
          "neveztek el, akkor szuperül megtalálja a megfelelő címhez tartozó könyvborítókat!",
          " - Ha nem talál képet, szintén figyelmeztet, hogy melyik könyvnél nincs kép "
          "találat, és leáll a script futása.",
          "3.) Majd a booklibrary komponensbe importáld a könyveket, a borítóképeket pedig az "
          "„Ellenőrzés” ablak „Feltöltés a webhelyre…” gombjával tedd fel a webhelyre; vagy a "
          "„Borítók másolása…” gombbal készített mappa tartalmát töltsd fel (a "
          "phocacommander-rel vagy bárhogy, ahogy tudod) a \"/components/com_booklibrary/covers/\" "
          "mappába: abban a képek már azon a néven vannak, amelyen az XML fájl hivatkozik rájuk.",
          "",
          "A booklibrary komponensében is történt módosítás, át kellett szerkesztenem a "
          "\"/administrator/components/com_booklibrary\" mappában található "
          "\"admin.booklibrary.class.impexp\" fájlban a 443.sorban kezdődő \"importBooksXML\" "
          "függvényt, hogy minden jól működjön. Bővebb információ a weboldalon lásd lenti link!",
          "",
          kClosingLine,
      })};
}

// The wrap length stays 50 pixels below the window's width, as in the other look.
DialogLook about_dialog_look() {
  return {"Névjegy", "400x480", "350",
          join_lines({
              kTitleLine,
              "Verzió: 1.0",
              "",
              kCreditLine,
              "",
              "Leírás:",
              "Ez a program Word (.docx) táblázatokból",
              "generál BookLibrary kompatibilis XML fájlt.",
              "Az automatikus képkeresés Ratcliff/Obershelp",
              "algoritmust használ.",
              "",
              "BookLibrary kompatibilis XML fájl generátor.",
              kClosingLine,
          })};
}

// Starting from a std::string makes each + a concatenation even if the host is a plain literal;
// the host needs neither scheme nor trailing slash.
std::string project_url() {
  return std::string("https://") + PELKOR_WEB_HOST + "/viravudurudavereravuvede";
}
