#ifndef PELKOR_CONVERSION_BOOK_H_
#define PELKOR_CONVERSION_BOOK_H_

#include <deque>
#include <string>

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

// A deque rather than a vector: the books of a catalogue are added one by one as the document
// streams by, and a deque never moves the books it already holds, which on a large catalogue
// would touch every page of the list again at each doubling.
using Books = std::deque<Book>;

#endif  // PELKOR_CONVERSION_BOOK_H_
