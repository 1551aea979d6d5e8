#include "review/catalogue_review.h"

CatalogueReview review_catalogue(const std::string& docx_path, const std::string& image_folder) {
  CatalogueReview review{docx_path, image_folder, extract_books(docx_path, image_folder, true), {},
                         {}};
  review.doubts = cover_doubts(review.extraction);
  review.counts = review_counts(review.extraction, review.doubts);
  return review;
}
