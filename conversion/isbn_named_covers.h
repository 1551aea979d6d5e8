#ifndef PELKOR_CONVERSION_ISBN_NAMED_COVERS_H_
#define PELKOR_CONVERSION_ISBN_NAMED_COVERS_H_

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The cover pictures a folder names by ISBN, as many libraries name their scans:
// "9789634152156.jpg", "978-963-415-215-6.jpg", "ISBN 978-963-415-215-6.jpg",
// "isbn9789634152156.png".
//
// An entry is named by an ISBN when its stem (split_stem_extension), with an optional leading
// "ISBN" in any case and every ISBN separator (isbn_separator.h) and white space dropped, is
// thirteen decimal digits, or ten whose last may be "X" or "x". Digits of any script count by
// their numeric value. The book's ISBN is read the same way, so only an ISBN of ten or thirteen
// characters names a picture. A whole ISBN (isbn_check.h) also names the picture of its other form:
// an ISBN-13 beginning with 978 and the ISBN-10 of the same nine digits, each with its own check
// digit (one beginning with 979 has no ISBN-10).
//
// The lookup is built once per folder, so that finding a book's picture costs no walk over the
// names.
class IsbnNamedCovers {
 public:
  // `file_list`: the folder's entry names, in the order they are listed.
  explicit IsbnNamedCovers(const std::vector<std::string>& file_list);

  // The index in `file_list` of the first entry named by `isbn` (as the ISBN marker gives it) or by
  // its other form; empty when none is.
  std::optional<size_t> find(std::string_view isbn) const;

  // Whether no entry at all is named by an ISBN.
  bool empty() const { return first_entry_.empty(); }

 private:
  std::optional<size_t> first_entry(const std::string& isbn) const;

  // The ISBN in ASCII digits and a capital X -> the first entry named by it.
  std::unordered_map<std::string, size_t> first_entry_;
};

#endif  // PELKOR_CONVERSION_ISBN_NAMED_COVERS_H_
