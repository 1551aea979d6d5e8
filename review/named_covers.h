#ifndef PELKOR_REVIEW_NAMED_COVERS_H_
#define PELKOR_REVIEW_NAMED_COVERS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "conversion/book_extraction.h"

// The pictures that go out under their cleaned names, as the import file's imageURLs name them:
// what the covers folder of the web site must hold. Both the copies into a folder and the upload
// to a site take them from here, so that both send the same files under the same names.

struct NamedCover {
  std::string entry;   // the cover folder's entry as listed
  std::string name;    // the cleaned name, the last part of the imageURL
  std::string source;  // the cover folder joined with the entry
  uint64_t size = 0;
  int64_t modified = 0;  // the last change of the picture's content, in seconds since 1970
};

// Walks the matched covers in book order. The first picture of each cleaned name goes to
// `cover`; a book whose picture is already on its way under that name (the same file, also
// through a hard link) adds nothing. Every refusal goes to `refusal` as one line naming the name
// or entry: two different pictures for one cleaned name, a matched entry that is not a readable
// regular file, a cleaned name that cannot be a file name (empty, "." or "..", or holding a slash,
// a backslash or a control character), one whose stem keeps no letter or digit (".jpg", a hidden
// file on the site). A line may come more than once.
void visit_named_covers(const Extraction& extraction, const std::string& image_folder,
                        const std::function<void(const NamedCover&)>& cover,
                        const std::function<void(const std::string&)>& refusal);

// Every named cover, or a Failure that begins with `heading` and lists every refusal once, each
// on a line of its own, followed by an empty line and `ending`.
std::vector<NamedCover> named_covers(const Extraction& extraction, const std::string& image_folder,
                                     const std::string& heading, const std::string& ending);

// Refusal lines in the order they came, each once, joined into the text of a Failure.
class RefusalList {
 public:
  void add(const std::string& line);
  bool empty() const { return lines_.empty(); }
  // `heading`, every line on its own, an empty line and `ending`.
  std::string text(const std::string& heading, const std::string& ending) const;

 private:
  std::vector<std::string> lines_;
};

#endif  // PELKOR_REVIEW_NAMED_COVERS_H_
