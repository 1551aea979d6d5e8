/*
 * Judges a fit by comparing title and stem for equality, or by finding one folded text inside the
 * other and looking at the characters beside each occurrence.
 */
#include "matching/name_fit.h"

#include <string>

#include "matching/cover_matching.h"
#include "matching/written_form.h"

namespace {

// Whether some occurrence of `part` in `whole` has a space or an end of `whole` on both sides.
bool lies_on_word_boundaries(std::string_view part, std::string_view whole) {
  // One occurrence on boundaries is enough: "vuk" in "vukos vuk" fails at 0, where 'o' follows,
  // but passes at 6.
  for (size_t at = whole.find(part); at != std::string_view::npos; at = whole.find(part, at + 1)) {
    size_t end = at + part.size();
    if ((at == 0 || whole[at - 1] == ' ') && (end == whole.size() || whole[end] == ' ')) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool names_title_exactly(std::string_view title, std::string_view entry) {
  std::string_view stem = split_stem_extension(entry).stem;
  std::string folded_title = normalize(title);
  // Compared by folded text, two different titles that both fold to nothing would count as equal.
  if (folded_title.empty()) return written_form(title) == written_form(stem);
  return folded_title == normalize(stem);
}

bool cuts_a_word(std::string_view folded_title, std::string_view folded_stem) {
  if (folded_title.empty() || folded_stem.empty()) return false;
  if (folded_title.find(folded_stem) != std::string_view::npos) {
    return !lies_on_word_boundaries(folded_stem, folded_title);
  }
  if (folded_stem.find(folded_title) != std::string_view::npos) {
    return !lies_on_word_boundaries(folded_title, folded_stem);
  }
  return false;
}
