/*
 * Makes up Hungarian book titles, authors and the file names people might give to covers. Words
 * are joined into titles and long texts; file_name_for distorts a title by cutting, dropping
 * accents, adding an author or a suffix and mistyping, and library mixes such names with camera
 * names. The result hangs on the sequence of random draws, so a new or moved draw changes what
 * comes after it. Lengths are counted in bytes, and the edits keep UTF-8 characters whole.
 */
#include "cover_names.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

const char* const kWords[] = {
    "a", "az", "és", "meg", "titka", "ház", "kert", "élet", "nyár", "tél", "ősz", "tavasz",
    "szerelem", "háború", "béke", "vár", "király", "királynő", "herceg", "erdő", "tenger", "hegy",
    "völgy", "folyó", "város", "falu", "utca", "ablak", "ajtó", "kulcs", "levél", "levelek",
    "mese", "mesék", "történet", "történetei", "krónika", "napló", "regény", "versek", "dal",
    "álom", "álmok", "árnyék", "fény", "csillag", "hold", "nap", "éjszaka", "reggel", "ünnep",
    "karácsony", "húsvét", "gyerek", "gyermekek", "anya", "apa", "nagymama", "barát", "barátok",
    "kutya", "macska", "ló", "madár", "fecske", "rózsa", "tölgy", "fűzfa", "kenyér", "bor", "sütemény",
    "szakácskönyv", "receptek", "konyha", "kertészkedés", "kezdőknek", "haladóknak", "kézikönyv",
    "útmutató", "története", "magyar", "magyarország", "budapest", "balaton", "duna", "tisza",
    "erdély", "alföld", "régi", "új", "utolsó", "első", "második", "elveszett", "titkos", "rejtett",
    "csodálatos", "kis", "nagy", "öreg", "fiatal", "szép", "fekete", "fehér", "piros", "arany",
    "ezüst", "üveg", "kő", "fa", "tűz", "víz", "szél", "föld", "idő", "emlékek", "emlékirat",
    "útja", "hazája", "öröksége", "lánya", "fia", "kapitány", "doktor", "tanító", "pap",
    "boszorkány", "tündér", "sárkány", "óriás", "törpe", "vándor", "zarándok", "kalandjai",
};

// Syllables of made-up words, so that a large library does not run out of distinct titles.
const char* const kSyllables[] = {
    "ka", "ró", "lyi", "sze", "gé", "tö", "mö", "ri", "bá", "csa", "dó", "fű", "győ", "hé",
    "ke", "lá", "ma", "né", "pö", "sá", "te", "vi", "zsó", "ár", "él", "ős", "ün", "kor", "szel",
    "tár", "völ", "gyö", "mér", "csi", "bor", "nyá", "le", "ve", "ze", "ti", "ko", "rú", "pe",
    "sü", "ho", "da", "go", "nya", "tű", "ba", "lo", "mi", "sza", "ré", "fa", "já", "pa", "bo"};

const char* const kSurnames[] = {"Szabó", "Kovács", "Nagy", "Tóth", "Horváth", "Kiss", "Molnár",
                                 "Németh", "Farkas", "Balogh", "Papp", "Takács", "Juhász",
                                 "Lakatos", "Mészáros", "Oláh", "Simon", "Rácz", "Fekete",
                                 "Szűcs", "Gál", "Bíró", "Kertész", "Örkény", "Jókai", "Móricz"};
const char* const kGivenNames[] = {"Magda", "Ferenc", "István", "Éva", "Gábor", "Zsófia",
                                   "Péter", "Ágnes", "László", "Katalin", "Mór", "Zsigmond",
                                   "Imre", "Erzsébet", "Judit", "Áron"};

// The Hungarian accented letters and what people type when they leave the accent off.
const struct {
  const char* accented;
  const char* plain;
} kAccents[] = {{"á", "a"}, {"é", "e"}, {"í", "i"}, {"ó", "o"}, {"ö", "o"}, {"ő", "o"},
                {"ú", "u"}, {"ü", "u"}, {"ű", "u"}, {"Á", "A"}, {"É", "E"}, {"Í", "I"},
                {"Ó", "O"}, {"Ö", "O"}, {"Ő", "O"}, {"Ú", "U"}, {"Ü", "U"}, {"Ű", "U"}};

// Each accented letter is two bytes and its plain form one, so "őr" shrinks from 3 bytes to 2. The
// search goes on from the place of the replacement, and as no plain form holds an accented letter,
// it comes to an end.
std::string drop_accents(std::string text) {
  for (const auto& accent : kAccents) {
    for (size_t at = text.find(accent.accented); at != std::string::npos;
         at = text.find(accent.accented, at)) {
      text.replace(at, std::char_traits<char>::length(accent.accented), accent.plain);
    }
  }
  return text;
}

std::string replace_spaces(std::string text, char with) {
  std::replace(text.begin(), text.end(), ' ', with);
  return text;
}

// Upper-cases ASCII letters only; accented letters keep their case, as in careless renaming.
std::string ascii_upper(std::string text) {
  // The cast matters: bytes of accented letters are negative where char is signed, and toupper is
  // undefined for such values.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ascii_lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Cuts a text at `length` bytes or just before, never inside a character: people shorten names
// by letters, and the file system keeps them valid UTF-8.
std::string shorten(std::string text, size_t length) {
  // Past this check text[length] lies inside the text. Bytes of the form 10xxxxxx continue a
  // character, so the loop steps back to its start: "ház" cut at 2 would split the á and gives
  // "h".
  if (length >= text.size()) return text;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  text.resize(length);
  return text;
}

}  // namespace

std::string CoverNameGenerator::word() {
  // The made-up words, about 55 in a hundred, have 2 to 4 syllables.
  if (chance(45)) return kWords[pick(std::size(kWords))];
  std::string made_up;
  for (size_t n = 2 + pick(3); n > 0; --n) made_up += kSyllables[pick(std::size(kSyllables))];
  return made_up;
}

std::string CoverNameGenerator::author() {
  return std::string(kSurnames[pick(std::size(kSurnames))]) + " " +
         kGivenNames[pick(std::size(kGivenNames))];
}

std::string CoverNameGenerator::title() {
  std::string text;
  // The size is in bytes: "levél" passes with 5 letters in 6 bytes, while "ház" with 4 is drawn
  // again.
  do text = word(); while (text.size() < 6);  // no book is called "A"
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  for (size_t n = chance(5) ? 0 : 1 + pick(4); n > 0; --n) text.append(" ").append(word());
  if (chance(15)) text.append(" – ").append(word()).append(" ").append(word());
  if (chance(10)) text.append(" ").append(std::to_string(1 + pick(4))).append(". kötet");
  return text;
}

std::string CoverNameGenerator::typo(std::string text) {
  // People rarely mistype a word or two beyond recognition.
  for (size_t n = 1 + pick(3); n > 0 && text.size() > 8; --n) {
    // The last byte is never picked, so text[at + 1] exists; the size check of the loop keeps the
    // range above zero.
    size_t at = pick(text.size() - 1);
    // A hit on an accented letter still uses up one of the 1 to 3 tries, so a text can come out
    // unchanged.
    if (static_cast<unsigned char>(text[at]) >= 0x80) continue;  // keep the UTF-8 whole
    switch (pick(3)) {
      case 0: text[at] = static_cast<char>('a' + pick(26)); break;
      case 1: text.erase(at, 1); break;
      default:
        if (static_cast<unsigned char>(text[at + 1]) < 0x80) std::swap(text[at], text[at + 1]);
    }
  }
  return text;
}

// The order of the steps matters. The subtitle is cut while its dash still has spaces around it.
// The author is added after accents are dropped and so keeps its own. Author and suffix go through
// the mistyping and the change of spaces or case; the extension comes last and does not.
std::string CoverNameGenerator::file_name_for(const std::string& title) {
  std::string stem = title;
  if (chance(20)) stem = stem.substr(0, stem.find(" – "));
  // A stem of 20 bytes is cut at 8 plus 0 to 11, so at 8 to 19, or just before if that falls
  // inside a character.
  if (chance(15) && stem.size() > 12) stem = shorten(stem, 8 + pick(stem.size() - 8));
  if (chance(60)) stem = drop_accents(stem);
  if (chance(20)) stem = author() + (chance(50) ? " - " : "_") + stem;
  if (chance(25)) stem += chance(50) ? "_borito" : "-borito";
  if (chance(25)) stem = typo(stem);
  switch (pick(6)) {
    case 0: stem = replace_spaces(stem, '_'); break;
    case 1: stem = replace_spaces(stem, '-'); break;
    case 2: stem = ascii_lower(stem); break;
    case 3: stem = ascii_upper(stem); break;
    default: break;
  }
  static const char* const extensions[] = {".jpg", ".jpg", ".JPG", ".jpeg", ".png"};
  return stem + extensions[pick(std::size(extensions))];
}

std::string CoverNameGenerator::camera_name() {
  std::string name;
  switch (pick(5)) {
    case 0: return name.append("IMG_").append(std::to_string(1000 + pick(9000))).append(".JPG");
    case 1: return name.append("DSC_").append(std::to_string(pick(10000))).append(".jpg");
    case 2: return name.append("Scan ").append(std::to_string(1 + pick(300))).append(".png");
    case 3:
      // Month 01 to 09, day and hour 10 to 19: one random digit beside a fixed one keeps each
      // field two digits wide.
      return name.append("WhatsApp Image 2024-0").append(std::to_string(1 + pick(9)))
          .append("-1").append(std::to_string(pick(10))).append(" at 1")
          .append(std::to_string(pick(10))).append(".05.jpeg");
    default: return name.append("P").append(std::to_string(1000000 + pick(9000000))).append(".JPG");
  }
}

// The length is a minimum, overshot by no more than the last word, since words are not cut. Zero
// gives an empty text.
std::string CoverNameGenerator::long_text(size_t length) {
  std::string text;
  while (text.size() < length) {
    if (!text.empty()) text += ' ';
    text += word();
  }
  return text;
}

// Stops at exactly the wanted number of file names, while the number of titles varies. Repeats are
// not filtered, so a title or a name can occur twice.
CoverLibrary CoverNameGenerator::library(size_t names) {
  CoverLibrary library;
  while (library.file_names.size() < names) {
    if (chance(8)) {
      library.file_names.push_back(camera_name());
      continue;
    }
    // The new variable already hides the method in its own initializer, hence this->.
    std::string title = this->title();
    library.titles.push_back(title);
    if (chance(75)) library.file_names.push_back(file_name_for(title));
  }
  // Until here the covers stand in the order of their titles; the shuffle takes that link away.
  std::shuffle(library.file_names.begin(), library.file_names.end(), random_);
  return library;
}
