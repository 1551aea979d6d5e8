// Writes a catalogue of one awkward shape (catalogue_shapes.h) for bench/shapes.sh:
//   pelkor_make_shape [--covers WIDTHxHEIGHT] SHAPE BOOKS DOCUMENT COVER_FOLDER [SEED]
// The same arguments always give the same Word document and the same folder. The folder's files
// are empty, or with --covers each a copy of one JPEG of that size, of fine noise as a scan
// has it, for timing the thumbnails of the HTML page.

#include <cstdio>
#include <exception>
#include <iostream>
#include <random>
#include <string>

#include "catalogue_files.h"
#include "catalogue_shapes.h"
#include "pictures/jpeg_encoding.h"

namespace {

std::string noisy_jpeg(int width, int height) {
  Picture picture{width, height, std::vector<unsigned char>(size_t(width) * height * 3)};
  std::mt19937 random(7);
  for (size_t i = 0; i < picture.rgb.size(); ++i) {
    size_t pixel = i / 3;
    // A gradient under the noise, so that the picture is not all noise.
    picture.rgb[i] = static_cast<unsigned char>((pixel % width) * 200 / width + random() % 20);
  }
  return encode_jpeg(picture, 90);
}

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc > 2 && std::string(argv[1]) == "--covers") {
    if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
      std::cerr << "pelkor_make_shape: --covers takes WIDTHxHEIGHT\n";
      return 2;
    }
    argc -= 2;
    argv += 2;
  }
  if (argc < 5 || argc > 6) {
    std::cerr << "usage: pelkor_make_shape [--covers WIDTHxHEIGHT] SHAPE BOOKS DOCUMENT "
                 "COVER_FOLDER [SEED]\nshapes:";
    for (const std::string& name : catalogue_shape_names()) std::cerr << " " << name;
    std::cerr << "\n";
    return 2;
  }
  try {
    uint32_t seed = argc == 6 ? static_cast<uint32_t>(std::stoul(argv[5])) : 1;
    CatalogueShape shape = make_catalogue_shape(argv[1], std::stoul(argv[2]), seed);
    write_catalogue_docx(shape.books, argv[3], Markup::kFormatted, shape.first_table_extra_rows);
    write_cover_folder(shape.cover_names, argv[4], width > 0 ? noisy_jpeg(width, height) : "");
    std::cout << shape.books.size() << " books, " << shape.cover_names.size() << " names\n";
  } catch (const std::exception& error) {
    std::cerr << "pelkor_make_shape: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
