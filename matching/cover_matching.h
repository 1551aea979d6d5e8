#ifndef PELKOR_MATCHING_COVER_MATCHING_H_
#define PELKOR_MATCHING_COVER_MATCHING_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "matching/cover_match.h"

// Finding a book's cover among the cover folder's entry names, and cleaning the found name for
// the web server. Pure functions on UTF-8 text; none of them fails.

// Folds a text for comparison: lower case, accents removed, nothing left but a-z, 0-9 and spaces,
// trimmed at both ends.
std::string normalize(std::string_view text);

// An entry name split at its last full stop, unless only full stops stand before that stop.
struct StemAndExtension {
  std::string_view stem;
  std::string_view extension;  // with its leading full stop, or empty
};
StemAndExtension split_stem_extension(std::string_view name);

// The number of matched characters of the gestalt pattern match of `a` against `b` (Ratcliff and
// Obershelp, with the popular-character rule taken from `b`). Both are folded texts.
size_t matching_characters(std::string_view a, std::string_view b);

// 2·M / (|a| + |b|); 1 when both are empty. Not symmetric.
double similarity_ratio(std::string_view a, std::string_view b);

// A title's cover among the entries, by three rules in turn:
// - containment: the entries whose folded stem, when not empty, is contained in the folded title
//   or contains it. Of those, the first whose folded stem equals the folded title wins (counted
//   as its stem lying in the title); failing one, the first, with the others named as other fits.
// - a title whose folded text is empty is looked for as written (written_form.h), by the same
//   rule: the first written stem equal to it, else the first holding it and the others.
// - the ratio: the entry with the highest ratio above 0.45, the earliest of equals.
// None when nothing fits. The plain rule, name by name; CoverMatcher gives the same answers
// faster when many titles meet one folder.
std::optional<CoverMatch> find_best_cover(std::string_view title,
                                          const std::vector<std::string>& file_list);

// The name of find_best_cover's entry; empty when none fits.
std::string find_best_image(std::string_view title, const std::vector<std::string>& file_list);

// The stem reduced to A-Z, a-z, 0-9, '-', '_', ' ' and '.', accents dropped, followed by the
// extension unchanged. A stem that holds a letter of a script other than Latin is first written
// in ASCII Latin letters (base/latin_transliteration.h): "Книга.jpg" gives "Kniga.jpg".
// A stem that would keep no letter or digit so ("𝔉𝔯𝔞𝔨𝔱𝔲𝔯", "ﬁ", "Ø") is taken in compatibility
// form (NFKC) and written in Latin letters first: "Fraktur", "fi", "O". One that keeps none even
// so ("!!!", "📚") leaves little or nothing but the extension.
std::string clean_filename_for_joomla(std::string_view filename);

// Whether a cleaned stem holds an ASCII letter or digit. A name whose stem holds none goes out as
// a hidden name (".jpg") or one no librarian would recognise.
bool keeps_letter_or_digit(std::string_view cleaned_stem);

// The same of `cleaned`, the cleaned name of `entry`. Split afresh, ".jpg" would be all stem.
bool cleaned_name_keeps_letter_or_digit(std::string_view entry, std::string_view cleaned);

#endif  // PELKOR_MATCHING_COVER_MATCHING_H_
