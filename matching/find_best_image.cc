/*
 * Scans the whole listing for one title: folded texts are tested for containment, and ratios are
 * measured only when no entry passes. A title that folds to nothing leaves this path at once for
 * the written-form comparison and gets no ratio. Each stem list has one element per entry, empty
 * stems included, so a position in it is also a position in `file_list`, which the final name
 * lookup relies on.
 */
#include "matching/cover_matching.h"
#include "matching/written_form.h"

std::optional<CoverMatch> find_best_cover(std::string_view title,
                                          const std::vector<std::string>& file_list) {
  std::string normalized_title = normalize(title);
  if (normalized_title.empty()) {
    std::vector<std::string> written_stems;
    for (const std::string& name : file_list) {
      written_stems.push_back(written_form(split_stem_extension(name).stem));
    }
    return match_written(written_form(title), written_stems);
  }
  std::vector<std::string> normalized_stems;
  for (const std::string& name : file_list) {
    normalized_stems.push_back(normalize(split_stem_extension(name).stem));
  }

  std::vector<size_t> fits;
  for (size_t index = 0; index < file_list.size(); ++index) {
    const std::string& stem = normalized_stems[index];
    // An empty stem would lie in every title; it takes part in no containment test, and its ratio
    // with any title is 0.
    if (stem.empty()) continue;
    // Returning here drops the fits collected so far: for "vuk", an earlier "vukovar" is not
    // reported as another fit.
    if (stem == normalized_title) return CoverMatch{index, MatchKind::kStemInTitle, 0, 0};
    if (normalized_title.find(stem) != std::string::npos ||
        stem.find(normalized_title) != std::string::npos) {
      fits.push_back(index);
    }
  }
  if (!fits.empty()) {
    // Equal texts have already returned, so exactly one of the two tests holds for the first fit.
    bool stem_in_title = normalized_title.find(normalized_stems[fits[0]]) != std::string::npos;
    return first_of_fits(fits, stem_in_title ? MatchKind::kStemInTitle : MatchKind::kTitleInStem);
  }

  std::optional<size_t> best_match;
  double best_score = 0.0;
  for (size_t index = 0; index < file_list.size(); ++index) {
    double score = similarity_ratio(normalized_title, normalized_stems[index]);
    // Strictly greater: of equal ratios the earliest name stays.
    if (score > best_score) {
      best_score = score;
      best_match = index;
    }
  }
  // `best_match` is unset when every score is 0, since 0 is not greater than the starting score.
  if (!best_match || best_score <= 0.45) return std::nullopt;
  const std::string& stem = normalized_stems[*best_match];
  // The title must stay the first argument, as in the ratio above: the count is not symmetric.
  return CoverMatch{*best_match, MatchKind::kRatio, matching_characters(normalized_title, stem),
                    normalized_title.size() + stem.size()};
}

std::string find_best_image(std::string_view title, const std::vector<std::string>& file_list) {
  std::optional<CoverMatch> match = find_best_cover(title, file_list);
  return match ? file_list[match->index] : std::string();
}
