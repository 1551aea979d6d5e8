/*
 * Tallies a review in one pass over the books. Each book falls into exactly one of the four cover
 * groups, while the doubt and ISBN counts are taken separately, so one book can add to several of
 * them.
 */
#include "review/review_counts.h"

ReviewCounts review_counts(const Extraction& extraction, const std::vector<CoverDoubts>& doubts) {
  ReviewCounts counts;
  counts.books = extraction.books.size();
  counts.problems = extraction.problems.size();
  // Both covers and doubts are read at the book's index and must be at least as long as books.
  for (size_t i = 0; i < extraction.books.size(); ++i) {
    const auto& match = extraction.covers[i].match;
    if (!match) {
      ++counts.no_cover;
    } else if (match->kind == MatchKind::kRatio) {
      ++counts.ratio;
    } else if (match->kind == MatchKind::kIsbn) {
      ++counts.isbn_named;
    } else {
      ++counts.containment;
    }
    if (doubts[i].weak()) ++counts.weak;
    if (extraction.books[i].isbn.empty()) ++counts.no_isbn;
    if (doubts[i].doubtful_isbn) ++counts.doubtful_isbn;
  }
  return counts;
}
