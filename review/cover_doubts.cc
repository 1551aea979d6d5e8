#include "review/cover_doubts.h"

#include <map>
#include <string>

#include "matching/cover_matching.h"

namespace {

constexpr size_t kShortMatchLength = 3;

bool is_short_match(const Book& book, const BookCover& cover) {
  const CoverMatch& match = *cover.match;
  if (match.kind == MatchKind::kRatio) return false;
  std::string title = normalize(book.title);
  std::string stem = normalize(split_stem_extension(cover.entry).stem);
  if (title == stem) return false;
  const std::string& contained = match.kind == MatchKind::kStemInTitle ? stem : title;
  // Folded texts hold only a-z, 0-9 and spaces: bytes are characters.
  return contained.size() <= kShortMatchLength;
}

}  // namespace

bool is_low_ratio(const CoverMatch& match) {
  // 2·M / T < 0.6 in whole numbers, so that 0.6 exactly is not low.
  return match.kind == MatchKind::kRatio && 10 * match.matched < 3 * match.total;
}

std::vector<CoverDoubts> cover_doubts(const Extraction& extraction) {
  std::vector<CoverDoubts> doubts(extraction.books.size());
  std::map<size_t, std::vector<size_t>> books_by_entry;  // entry index -> book positions
  for (size_t i = 0; i < extraction.books.size(); ++i) {
    const BookCover& cover = extraction.covers[i];
    if (!cover.match) continue;
    doubts[i].low_ratio = is_low_ratio(*cover.match);
    doubts[i].short_match = is_short_match(extraction.books[i], cover);
    books_by_entry[cover.match->index].push_back(i);
  }
  for (const auto& [entry, books] : books_by_entry) {
    if (books.size() < 2) continue;
    std::vector<size_t> tables;
    for (size_t i : books) tables.push_back(extraction.covers[i].table_number);
    for (size_t i : books) doubts[i].shared_with = tables;
  }
  return doubts;
}
