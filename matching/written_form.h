#ifndef PELKOR_MATCHING_WRITTEN_FORM_H_
#define PELKOR_MATCHING_WRITTEN_FORM_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "matching/cover_match.h"

// When folding leaves nothing of a title ("Книга", "!!! ???"), the title is looked for in the
// entries' stems as written: both in Unicode NFC and full lower case (no locale), so that only
// case and the way accents are encoded are disregarded. Neither a ratio nor an empty stem can
// stand for such a title, and neither can anything stand for an empty one.

// NFC of the full lower-case mapping.
std::string written_form(std::string_view text);

// The match of a title by its written form against `written_stems` (stems in written form, in
// listing order), of kind kTitleInStem: the first stem equal to the title; failing one, the first
// that holds it, with the others that hold it as other fits. None when the title is empty or no
// stem holds it.
std::optional<CoverMatch> match_written(std::string_view written_title,
                                        const std::vector<std::string>& written_stems);

#endif  // PELKOR_MATCHING_WRITTEN_FORM_H_
