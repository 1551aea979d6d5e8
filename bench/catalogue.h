#ifndef PELKOR_BENCH_CATALOGUE_H_
#define PELKOR_BENCH_CATALOGUE_H_

#include <cstdint>
#include <string>
#include <vector>

// A publisher's catalogue as the converter meets it: the books of the Word document and the
// entry names of the cover folder.
struct CatalogueBook {
  std::string author;
  std::string title;
  std::string publisher;
  std::string edition;
  std::string description;  // a few sentences
  std::string isbn;         // 13 digits, 978 first
};

struct Catalogue {
  std::vector<CatalogueBook> books;
  std::vector<std::string> cover_names;  // distinct, in no particular order
  size_t books_with_cover = 0;
  size_t titles_replaced = 0;  // drawn again because no cover name fitted them
};

// About three books in four get a cover named after their title (some a back cover too); the
// folder is filled up with camera and scanner files to as many names as there are books. A book
// without a cover of its own usually finds another by containment or ratio among so many names;
// a title that finds none is drawn again, so that every book converts. The same seed gives the
// same catalogue.
Catalogue make_catalogue(size_t books, uint32_t seed);

#endif  // PELKOR_BENCH_CATALOGUE_H_
