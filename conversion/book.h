#ifndef PELKOR_CONVERSION_BOOK_H_
#define PELKOR_CONVERSION_BOOK_H_

#include <string>
#include <vector>

// One book, as read from one table of the document. All texts are UTF-8.
struct Book {
  std::string author;
  std::string title;
  std::string isbn;         // decimal digits only, or empty
  std::string description;
  std::string manu;         // publisher; "manufacturer" in the import file
  std::string editi;        // edition
  std::string image;        // the cover's file name, cleaned for the web server

  bool operator==(const Book&) const = default;
};

using Books = std::vector<Book>;

#endif  // PELKOR_CONVERSION_BOOK_H_
