/*
 * Builds a random catalogue in three passes: books are drawn one by one, about three in four with
 * a cover name made from the title, then camera names fill up the list, and last each title is
 * tested against the finished list and redrawn until one matches. Text and choices come from one
 * CoverNameGenerator, so adding, dropping or moving a draw changes what follows for the same seed.
 */
#include "catalogue.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "cover_names.h"
#include "matching/cover_matcher.h"

namespace {

const char* const kPublishers[] = {
    "Móra Könyvkiadó", "Magvető", "Európa Könyvkiadó", "Park Kiadó", "Libri Kiadó",
    "Corvina", "Helikon", "Kossuth Kiadó", "Pagony", "Jelenkor", "Athenaeum", "Holnap Kiadó",
    "Kalligram", "Typotex", "Gondolat Kiadó", "Szépmíves Könyvek"};

const char* const kEditions[] = {"1. kiadás", "2. kiadás", "3., javított kiadás",
                                 "Átdolgozott kiadás", "Bővített kiadás", "Jubileumi kiadás",
                                 ""};

const char* const kBackCoverSuffixes[] = {"_hatso", "_hátsó", " hátsó borító", "-back",
                                          "_hatlap", " (hátlap)"};

// Good for one catalogue: make moves catalogue_ out at the end, while taken_ keeps its names.
class CatalogueMaker {
 public:
  explicit CatalogueMaker(uint32_t seed) : names_(seed) {}

  Catalogue make(size_t book_count);

 private:
  CatalogueBook book();
  std::string sentence();
  std::string isbn();
  std::string back_cover_name(const std::string& title);
  // Adds `name` unless the folder holds it already; a folder cannot list a name twice.
  bool add_name(std::string name);
  void ensure_every_title_fits();

  CoverNameGenerator names_;
  Catalogue catalogue_;
  std::unordered_set<std::string> taken_;
};

std::string CatalogueMaker::sentence() {
  std::string text = names_.word();
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  // With the first word this gives 6 to 17 words, since pick(12) yields 0 to 11.
  for (size_t n = 5 + names_.pick(12); n > 0; --n) {
    text.append(names_.chance(8) ? ", " : " ").append(names_.word());
  }
  return text + (names_.chance(10) ? "!" : ".");
}

std::string CatalogueMaker::isbn() {
  std::string digits = "978963";
  for (int n = 0; n < 7; ++n) digits += static_cast<char>('0' + names_.pick(10));
  return digits;
}

CatalogueBook CatalogueMaker::book() {
  CatalogueBook book;
  book.author = names_.author();
  if (names_.chance(10)) book.author += ", " + names_.author();
  book.title = names_.title();
  book.publisher = kPublishers[names_.pick(std::size(kPublishers))];
  book.edition = kEditions[names_.pick(std::size(kEditions))];
  // An empty edition stays empty and gets no year; any other gets one from 1980 to 2024.
  if (!book.edition.empty()) book.edition += ", " + std::to_string(1980 + names_.pick(45));
  for (size_t n = 2 + names_.pick(4); n > 0; --n) {
    if (!book.description.empty()) book.description += ' ';
    book.description += sentence();
  }
  book.isbn = isbn();
  return book;
}

std::string CatalogueMaker::back_cover_name(const std::string& title) {
  std::string front = names_.file_name_for(title);
  // The last dot starts the extension; a volume number in the title can bring an earlier one. With
  // "-back", "Kert 2. kötet.jpg" becomes "Kert 2. kötet-back.jpg".
  size_t stop = front.rfind('.');
  return front.insert(stop, kBackCoverSuffixes[names_.pick(std::size(kBackCoverSuffixes))]);
}

bool CatalogueMaker::add_name(std::string name) {
  if (!taken_.insert(name).second) return false;
  catalogue_.cover_names.push_back(std::move(name));
  return true;
}

// Whether a title finds a cover does not depend on the order of the names, only on the names
// themselves, so the check holds for whatever order the folder lists them in.
void CatalogueMaker::ensure_every_title_fits() {
  CoverMatcher matcher(catalogue_.cover_names);
  for (CatalogueBook& book : catalogue_.books) {
    while (!matcher.match(book.title)) {
      book.title = names_.title();
      ++catalogue_.titles_replaced;
    }
  }
}

// Camera names are drawn until there are at least as many names as books, and a refused duplicate
// just means another draw. One book with a front and a back cover already has two names, so
// nothing is added.
Catalogue CatalogueMaker::make(size_t book_count) {
  for (size_t n = 0; n < book_count; ++n) {
    catalogue_.books.push_back(book());
    const std::string& title = catalogue_.books.back().title;
    if (!names_.chance(75)) continue;
    // Two books of one title, or two careless namings, can give one name; try again.
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (add_name(names_.file_name_for(title))) {
        ++catalogue_.books_with_cover;
        break;
      }
    }
    if (names_.chance(10)) add_name(back_cover_name(title));
  }
  while (catalogue_.cover_names.size() < book_count) add_name(names_.camera_name());
  // Has to follow the filling, because a title may also be matched by a camera name and must be
  // tested against the full list.
  ensure_every_title_fits();
  return std::move(catalogue_);
}

}  // namespace

Catalogue make_catalogue(size_t books, uint32_t seed) { return CatalogueMaker(seed).make(books); }
