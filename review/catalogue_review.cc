/*
 * Builds a review in steps that depend on each other: the extraction first, the doubts from it,
 * then the counts from both. The text functions below turn an extraction into messages, with
 * separators put between entries and never after the last.
 */
#include "review/catalogue_review.h"

CatalogueReview review_catalogue(const std::string& docx_path, const std::string& image_folder) {
  // Doubts and counts start empty, as they can be computed only from the extraction stored here.
  CatalogueReview review{docx_path, image_folder, extract_books(docx_path, image_folder, true), {},
                         {}};
  review.doubts = cover_doubts(review.extraction);
  review.counts = review_counts(review.extraction, review.doubts);
  return review;
}

std::string problems_text(const std::vector<std::string>& problems,
                          const std::vector<std::string>& hints) {
  std::string text;
  for (size_t i = 0; i < problems.size(); ++i) {
    if (i > 0) text += "\n\n";
    text += problems[i];
    // The hints may be fewer than the problems, or left out altogether, so the index is checked
    // before it is used.
    if (i < hints.size() && !hints[i].empty()) text += "\n" + hints[i];
  }
  return text;
}

std::string unread_rows_text(const Extraction& extraction) {
  std::string text;
  // Books and covers are parallel lists: covers needs an entry for each book.
  for (size_t i = 0; i < extraction.books.size(); ++i) {
    const BookCover& cover = extraction.covers[i];
    if (cover.unread_table_rows == 0) continue;
    if (!text.empty()) text += "\n";
    text += "Figyelem a(z) " + std::to_string(cover.table_number) + ". táblázatnál ('" +
            extraction.books[i].title + "'): " + unread_rows_doubt(cover.unread_table_rows) + ".";
  }
  return text;
}

std::string findings_text(const Extraction& extraction) {
  // The success sentence counts books, whether or not unread rows follow.
  std::string text = extraction.problems.empty()
                         ? no_problems_text(extraction.books.size())
                         : problems_text(extraction.problems, extraction.problem_hints);
  std::string unread = unread_rows_text(extraction);
  if (!unread.empty()) text += "\n\n" + unread;
  return text;
}

std::string no_problems_text(size_t books) {
  return std::to_string(books) + " könyv ellenőrizve, hiba nem található.";
}
