// Writes a generated catalogue for timing the converter end to end:
//   pelkor_make_catalogue [--plain] BOOKS DOCUMENT COVER_FOLDER [SEED]
// The same arguments always give the same document and the same folder. A DOCUMENT whose name
// ends in .odt is written as an OpenDocument text, any other as a Word document. With --plain the
// text takes its looks from styles, and the document holds far less markup.

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "catalogue.h"
#include "catalogue_files.h"

int main(int argc, char** argv) {
  Markup markup = Markup::kFormatted;
  if (argc > 1 && std::string(argv[1]) == "--plain") {
    markup = Markup::kPlain;
    --argc;
    ++argv;
  }
  if (argc < 4 || argc > 5) {
    std::cerr << "usage: pelkor_make_catalogue [--plain] BOOKS DOCUMENT COVER_FOLDER [SEED]\n";
    return 2;
  }
  try {
    size_t books = std::stoul(argv[1]);
    uint32_t seed = argc == 5 ? static_cast<uint32_t>(std::stoul(argv[4])) : 1;
    Catalogue catalogue = make_catalogue(books, seed);
    std::string document = argv[2];
    bool odt = document.size() > 4 && document.compare(document.size() - 4, 4, ".odt") == 0;
    if (odt) {
      write_catalogue_odt(catalogue.books, document, markup);
    } else {
      write_catalogue_docx(catalogue.books, document, markup);
    }
    write_cover_folder(catalogue.cover_names, argv[3]);
    std::cout << catalogue.books.size() << " books (" << catalogue.books_with_cover
              << " with a cover of their own, " << catalogue.titles_replaced
              << " titles drawn again), " << catalogue.cover_names.size() << " names, "
              << std::filesystem::file_size(document) << " bytes of " << (odt ? ".odt" : ".docx")
              << "\n";
  } catch (const std::exception& error) {
    std::cerr << "pelkor_make_catalogue: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
