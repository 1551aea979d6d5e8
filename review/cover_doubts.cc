/*
 * Judges each book's match after matching is done and returns the doubts by book position, which
 * is also the position in extraction.covers. A first pass looks at each book alone and collects
 * which books got each folder entry; a second pass needs that collection complete before it can
 * mark the sharers. The remaining functions hold the limits or word a doubt for display.
 */
#include "review/cover_doubts.h"

#include <map>
#include <string>

#include "base/utf8.h"
#include "conversion/isbn_check.h"
#include "matching/cover_matching.h"
#include "matching/written_form.h"

namespace {

// Inclusive: "lov" is short, "anna" is not.
constexpr size_t kShortMatchLength = 3;

// Characters, not bytes: written forms may hold any letter.
size_t character_count(std::string_view text) {
  // "Ёж" is four bytes but two characters, so counting bytes would put it over the limit.
  return utf8_to_u32(text).size();
}

// Needs a cover with a match. Ratio and ISBN matches are left out because they do not rest on one
// text containing the other.
bool is_short_match(const Book& book, const BookCover& cover) {
  const CoverMatch& match = *cover.match;
  if (match.kind == MatchKind::kRatio || match.kind == MatchKind::kIsbn) return false;
  std::string title = normalize(book.title);
  if (title.empty()) {
    std::string written_title = written_form(book.title);
    // Equal written forms are a full match however short, so "!!!" with "!!!.png" is no doubt.
    if (written_title == written_form(split_stem_extension(cover.entry).stem)) return false;
    return character_count(written_title) <= kShortMatchLength;
  }
  std::string stem = normalize(split_stem_extension(cover.entry).stem);
  if (title == stem) return false;
  // A stem such as "___" folds to nothing and has length 0, so it counts as short.
  const std::string& contained = match.kind == MatchKind::kStemInTitle ? stem : title;
  // Folded texts hold only a-z, 0-9 and spaces: bytes are characters.
  return contained.size() <= kShortMatchLength;
}

}  // namespace

// Multiplying 2·M / T < 3 / 5 out gives 10·M < 3·T. With M = 29 and T = 100, 290 < 300 is low;
// with 3 and 10, 30 < 30 is not.
bool is_low_ratio(const CoverMatch& match) {
  // 2·M / T < 0.6 in whole numbers, so that 0.6 exactly is not low.
  return match.kind == MatchKind::kRatio && 10 * match.matched < 3 * match.total;
}

std::string other_fits_doubt(const CoverDoubts& doubts) {
  std::string text = "több kép is illik rá: ";
  for (size_t i = 0; i < doubts.other_fits.size(); ++i) {
    text += (i > 0 ? ", '" : "'") + doubts.other_fits[i] + "'";
  }
  // The check also guards the unsigned subtraction, which would wrap to a huge number if the count
  // were the smaller one.
  if (doubts.other_fit_count > doubts.other_fits.size()) {
    text += " és még " + std::to_string(doubts.other_fit_count - doubts.other_fits.size());
  }
  return text;
}

std::string unread_rows_doubt(size_t rows) {
  return "a táblázat " + std::to_string(rows) + " sorából csak az első hármat olvassa a program";
}

bool is_doubtful_isbn(const std::string& isbn) {
  return !isbn.empty() && !is_valid_isbn(isbn);
}

// Reads covers[i] for each book, so covers must be at least as long as books.
std::vector<CoverDoubts> cover_doubts(const Extraction& extraction) {
  std::vector<CoverDoubts> doubts(extraction.books.size());
  std::map<size_t, std::vector<size_t>> books_by_entry;  // entry index -> book positions
  for (size_t i = 0; i < extraction.books.size(); ++i) {
    doubts[i].doubtful_isbn = is_doubtful_isbn(extraction.books[i].isbn);
    doubts[i].unread_table_rows = extraction.covers[i].unread_table_rows;
    const BookCover& cover = extraction.covers[i];
    // The ISBN and row doubts are set above this line so that a book without a cover gets them
    // too.
    if (!cover.match) continue;
    doubts[i].low_ratio = is_low_ratio(*cover.match);
    doubts[i].short_match = is_short_match(extraction.books[i], cover);
    for (size_t other : cover.match->other_fits)
      doubts[i].other_fits.push_back(extraction.file_list[other]);
    doubts[i].other_fit_count = cover.match->other_fit_count;
    books_by_entry[cover.match->index].push_back(i);
  }
  for (const auto& [entry, books] : books_by_entry) {
    // An entry with a single book is not shared, and shared_with stays empty.
    if (books.size() < 2) continue;
    std::vector<size_t> tables;
    for (size_t i : books) tables.push_back(extraction.covers[i].table_number);
    for (size_t i : books) doubts[i].shared_with = tables;
  }
  return doubts;
}
