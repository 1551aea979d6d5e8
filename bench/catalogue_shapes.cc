/*
 * Builds the benchmark catalogues by bending a generated one. Every shape starts from
 * make_catalogue; all but the ordinary pair then rewrite titles, ISBNs or cover names to force one
 * kind of matching work. Where cover names are built book by book or padded out, they pass through
 * DistinctNames, since two equal names could not both exist as files. Books and cover names are
 * separate lists, linked only by what the names contain.
 */
#include "catalogue_shapes.h"

#include <stdexcept>
#include <unordered_set>

#include "cover_names.h"

namespace {

const char* const kOneWordTitles[] = {"Vuk", "Abigél", "Tüskevár", "Emil", "Bambi", "Pinokkió",
                                      "Heidi", "Momo"};

// Names that a folder can hold once only: a clash gets a number.
class DistinctNames {
 public:
  // Tries the plain name, then counts up from 2 until the set accepts one: a second "Momo.jpg"
  // becomes "Momo 2.jpg". The insertion itself is the test, so an accepted name is already
  // reserved.
  void add(std::string stem, const std::string& extension, std::vector<std::string>& names) {
    std::string name = stem + extension;
    for (int n = 2; !taken_.insert(name).second; ++n) name = stem + " " + std::to_string(n) + extension;
    names.push_back(std::move(name));
  }

 private:
  std::unordered_set<std::string> taken_;
};

// A prefix of at most `bytes` bytes ending at a space, so that no character is cut.
std::string prefix_at_space(const std::string& text, size_t bytes) {
  if (text.size() <= bytes) return text;
  // The search starts at index `bytes` itself, so a word ending exactly at the limit is kept
  // whole.
  size_t space = text.rfind(' ', bytes);
  return text.substr(0, space == std::string::npos || space == 0 ? bytes : space);
}

std::string with_low_lines(std::string text) {
  for (char& c : text) {
    if (c == ' ') c = '_';
  }
  return text;
}

}  // namespace

const std::vector<std::string>& catalogue_shape_names() {
  static const std::vector<std::string> names = {"ordinary",    "one-picture", "every-fits",
                                                  "one-isbn",    "ratio",       "long-titles",
                                                  "few-books",   "long-table"};
  return names;
}

CatalogueShape make_catalogue_shape(const std::string& shape, size_t books, uint32_t seed) {
  CatalogueShape out;
  if (shape == "ordinary" || shape == "long-table") {
    Catalogue catalogue = make_catalogue(books, seed);
    out.books = std::move(catalogue.books);
    out.cover_names = std::move(catalogue.cover_names);
    // The books stay as they are; only this count tells the document writer to add rows.
    if (shape == "long-table") out.first_table_extra_rows = books;
    return out;
  }
  Catalogue catalogue = make_catalogue(shape == "few-books" ? 10 : books, seed);
  out.books = std::move(catalogue.books);
  CoverNameGenerator names(seed + 1);
  DistinctNames distinct;
  if (shape == "one-picture") {
    for (CatalogueBook& book : out.books) book.title = "A " + book.title;
    out.cover_names = {"a.jpg"};
  } else if (shape == "every-fits") {
    std::string all_words;
    for (const char* word : kOneWordTitles) all_words += std::string(all_words.empty() ? "" : " ") + word;
    for (size_t i = 0; i < out.books.size(); ++i) {
      // The titles repeat after eight, so book 9 is "Vuk" again.
      out.books[i].title = kOneWordTitles[i % std::size(kOneWordTitles)];
      distinct.add(all_words + " " + std::to_string(i + 1), ".jpg", out.cover_names);
    }
  } else if (shape == "one-isbn") {
    for (CatalogueBook& book : out.books) book.isbn = "9789634152156";
    out.cover_names = {"9789634152156.jpg"};
  } else if (shape == "ratio") {
    for (const CatalogueBook& book : out.books) {
      // A repeated title still gets a space before its number, as in "A_b 2.jpg".
      distinct.add(with_low_lines(book.title), ".jpg", out.cover_names);
    }
  } else if (shape == "long-titles") {
    for (CatalogueBook& book : out.books) {
      // The title is lengthened first, so the file name is cut from the same text and remains a
      // true prefix of it.
      book.title += " " + names.long_text(1500);
      distinct.add(prefix_at_space(book.title, 150), ".jpg", out.cover_names);
    }
  } else if (shape == "few-books") {
    out.cover_names = std::move(catalogue.cover_names);
    while (out.cover_names.size() < books) out.cover_names.push_back(names.camera_name());
    // Camera names may repeat each other or a cover already listed. Renaming keeps one output per
    // input, so the number of pictures is unchanged.
    DistinctNames unique;
    std::vector<std::string> listed;
    for (std::string& name : out.cover_names) {
      size_t dot = name.rfind('.');
      // Without a dot, substr(0, npos) takes the whole name as the stem.
      unique.add(name.substr(0, dot), dot == std::string::npos ? "" : name.substr(dot), listed);
    }
    out.cover_names = std::move(listed);
  } else {
    throw std::invalid_argument("unknown shape: " + shape);
  }
  return out;
}
