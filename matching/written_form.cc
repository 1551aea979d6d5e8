/*
 * Looks for a title among stems in lower-case, composed form: an equal stem ends the search at
 * once, even after stems that merely hold the title were gathered for first_of_fits.
 */
#include "matching/written_form.h"

#include "base/unicode.h"
#include "base/utf8.h"

std::string written_form(std::string_view text) {
  // Composition comes last because lower-casing can make new pairs to compose: J with a combining
  // caron has no single capital, but its lower case is ǰ.
  return u32_to_utf8(compose_canonical(to_lower_full(utf8_to_u32(text))));
}

std::optional<CoverMatch> match_written(std::string_view written_title,
                                        const std::vector<std::string>& written_stems) {
  if (written_title.empty()) return std::nullopt;
  std::vector<size_t> fits;
  for (size_t index = 0; index < written_stems.size(); ++index) {
    if (written_stems[index] == written_title) {
      return CoverMatch{index, MatchKind::kTitleInStem, 0, 0};
    }
    if (written_stems[index].find(written_title) != std::string::npos) fits.push_back(index);
  }
  if (fits.empty()) return std::nullopt;
  return first_of_fits(fits, MatchKind::kTitleInStem);
}
