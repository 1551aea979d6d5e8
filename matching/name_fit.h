#ifndef PELKOR_MATCHING_NAME_FIT_H_
#define PELKOR_MATCHING_NAME_FIT_H_

#include <string_view>

// How closely a containment match's entry fits the title, beyond passing the test.

// Whether the entry's stem is the title itself: their folded texts are equal, or, for a title
// that folds to nothing, their written forms (written_form.h).
bool names_title_exactly(std::string_view title, std::string_view entry);

// Whether a containment match ends inside a word: of the folded title and the folded stem, the one
// that lies in the other ("a kis herceg" in "a kis hercegno") begins or ends, wherever it stands,
// beside a letter or digit of the other rather than beside a space or an end. A shorter title's
// picture is found that way as readily as the book's own. False when neither lies in the other.
bool cuts_a_word(std::string_view folded_title, std::string_view folded_stem);

#endif  // PELKOR_MATCHING_NAME_FIT_H_
