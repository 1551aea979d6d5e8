/*
 * Judges an entry by its name alone, without opening the file: a leading full stop rejects it,
 * then its extension is looked up in a fixed list.
 */
#include "conversion/picture_name.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "matching/cover_matching.h"

namespace {

// Entries must be lower case and keep their full stop, because only the name's extension is
// lowered before the search.
const std::string_view kPictureExtensions[] = {".jpg",  ".jpeg", ".jpe",  ".jfif", ".png",
                                               ".apng", ".gif",  ".webp", ".avif", ".bmp",
                                               ".svg",  ".tif",  ".tiff", ".heic", ".heif"};

}  // namespace

bool is_picture_name(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  std::string extension(split_stem_extension(name).extension);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return std::find(std::begin(kPictureExtensions), std::end(kPictureExtensions), extension) !=
         std::end(kPictureExtensions);
}
