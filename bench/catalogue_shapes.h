#ifndef PELKOR_BENCH_CATALOGUE_SHAPES_H_
#define PELKOR_BENCH_CATALOGUE_SHAPES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue.h"

// Catalogues of awkward but ordinary shapes, each of which once made some part of a run grow
// faster than the catalogue. `books` sets the size; every book still finds a cover, so that a
// plain run converts them all.
//
//   ordinary     make_catalogue's library, for comparison
//   one-picture  one picture, "a.jpg", which every title holds (a placeholder, a stray name)
//   every-fits   titles of one word out of eight, every picture's name holds all eight words
//   one-isbn     one ISBN for every book, and one picture named by it
//   ratio        each cover named from its title with low lines for spaces: the ratio decides
//   long-titles  titles of about 1,500 characters, covers named by their first 150 or so
//   few-books    ten books, `books` pictures in the folder
//   long-table   the ordinary library, whose first table holds `books` more rows of text
struct CatalogueShape {
  std::vector<CatalogueBook> books;
  std::vector<std::string> cover_names;
  size_t first_table_extra_rows = 0;
};

const std::vector<std::string>& catalogue_shape_names();

// Throws std::invalid_argument for a name not in catalogue_shape_names().
CatalogueShape make_catalogue_shape(const std::string& shape, size_t books, uint32_t seed);

#endif  // PELKOR_BENCH_CATALOGUE_SHAPES_H_
