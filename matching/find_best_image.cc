#include "matching/cover_matching.h"
#include "matching/written_form.h"

// The plain rule, name by name. CoverMatcher gives the same answers faster when many titles meet
// one folder.
std::string find_best_image(std::string_view title, const std::vector<std::string>& file_list) {
  std::string normalized_title = normalize(title);
  if (normalized_title.empty()) {
    std::vector<std::string> written_stems;
    for (const std::string& name : file_list) {
      written_stems.push_back(written_form(split_stem_extension(name).stem));
    }
    std::optional<size_t> found = first_holding_written(written_form(title), written_stems);
    return found ? file_list[*found] : std::string();
  }
  const std::string* best_match = nullptr;
  double best_score = 0.0;
  for (const std::string& name : file_list) {
    std::string normalized_filename = normalize(split_stem_extension(name).stem);
    // An empty stem would lie in every title; it takes part in no containment test, and its ratio
    // with any title is 0.
    if (!normalized_filename.empty()) {
      if (normalized_title.find(normalized_filename) != std::string::npos) return name;
      if (normalized_filename.find(normalized_title) != std::string::npos) return name;
    }
    double score = similarity_ratio(normalized_title, normalized_filename);
    // Strictly greater: of equal ratios the earliest name stays.
    if (score > best_score) {
      best_score = score;
      best_match = &name;
    }
  }
  if (best_match != nullptr && best_score > 0.45) return *best_match;
  return {};
}
