#ifndef PELKOR_MATCHING_NAME_FIT_H_
#define PELKOR_MATCHING_NAME_FIT_H_

#include <string_view>

#include "matching/cover_match.h"

// How closely a containment match's entry fits the title, beyond passing the test.

// Whether the entry's stem is the title itself: their folded texts are equal, or, for a title
// that folds to nothing, their written forms (written_form.h).
bool names_title_exactly(std::string_view title, std::string_view entry);

// Whether a containment match ends inside a word: the contained folded text ("a kis herceg")
// begins or ends, wherever it stands in the other ("a kis hercegno"), beside a letter or digit of
// it rather than beside a space or an end. A shorter title's picture is found that way as readily
// as the book's own. Never for a ratio, an ISBN match, or a title found by its written form.
bool cuts_a_word(std::string_view title, std::string_view entry, MatchKind kind);

#endif  // PELKOR_MATCHING_NAME_FIT_H_
