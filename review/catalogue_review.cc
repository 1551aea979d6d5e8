#include "review/catalogue_review.h"

CatalogueReview review_catalogue(const std::string& docx_path, const std::string& image_folder) {
  CatalogueReview review{docx_path, image_folder, extract_books(docx_path, image_folder, true), {},
                         {}};
  review.doubts = cover_doubts(review.extraction);
  review.counts = review_counts(review.extraction, review.doubts);
  return review;
}

std::string problems_text(const std::vector<std::string>& problems) {
  std::string text;
  for (size_t i = 0; i < problems.size(); ++i) {
    if (i > 0) text += "\n\n";
    text += problems[i];
  }
  return text;
}

std::string no_problems_text(size_t books) {
  return std::to_string(books) + " könyv ellenőrizve, hiba nem található.";
}
