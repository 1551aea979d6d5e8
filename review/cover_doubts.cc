#include "review/cover_doubts.h"

#include <algorithm>
#include <string>

#include "base/utf8.h"
#include "conversion/isbn_check.h"
#include "matching/cover_matching.h"
#include "matching/written_form.h"

namespace {

constexpr size_t kShortMatchLength = 3;

// Characters, not bytes: written forms may hold any letter.
size_t character_count(std::string_view text) {
  return utf8_to_u32(text).size();
}

bool is_short_match(const Book& book, const BookCover& cover) {
  const CoverMatch& match = *cover.match;
  if (match.kind == MatchKind::kRatio || match.kind == MatchKind::kIsbn) return false;
  std::string title = normalize(book.title);
  if (title.empty()) {
    std::string written_title = written_form(book.title);
    if (written_title == written_form(split_stem_extension(cover.entry).stem)) return false;
    return character_count(written_title) <= kShortMatchLength;
  }
  std::string stem = normalize(split_stem_extension(cover.entry).stem);
  if (title == stem) return false;
  const std::string& contained = match.kind == MatchKind::kStemInTitle ? stem : title;
  // Folded texts hold only a-z, 0-9 and spaces: bytes are characters.
  return contained.size() <= kShortMatchLength;
}

// " és még N" for what a doubt counts but does not name.
std::string rest_counted(size_t count, size_t named) {
  return count > named ? " és még " + std::to_string(count - named) : "";
}

}  // namespace

bool is_low_ratio(const CoverMatch& match) {
  // 2·M / T < 0.6 in whole numbers, so that 0.6 exactly is not low.
  return match.kind == MatchKind::kRatio && 10 * match.matched < 3 * match.total;
}

std::string other_fits_doubt(const CoverDoubts& doubts) {
  std::string text = "több kép is illik rá: ";
  for (size_t i = 0; i < doubts.other_fits.size(); ++i) {
    text += (i > 0 ? ", '" : "'") + doubts.other_fits[i] + "'";
  }
  return text + rest_counted(doubts.other_fit_count, doubts.other_fits.size());
}

std::string table_list_doubt(const std::vector<size_t>& tables) {
  size_t named = std::min(tables.size(), kDoubtNamesAtMost);
  std::string text;
  for (size_t i = 0; i < named; ++i) text += (i > 0 ? ", " : "") + std::to_string(tables[i]) + ".";
  return text + " táblázat" + rest_counted(tables.size(), named);
}

std::string shared_cover_doubt(const CoverDoubts& doubts) {
  if (!doubts.shared_with) return {};
  return "közös kép: " + table_list_doubt(*doubts.shared_with);
}

std::string unread_rows_doubt(size_t rows) {
  return "a táblázat " + std::to_string(rows) + " sorából csak az első hármat olvassa a program";
}

bool is_doubtful_isbn(const std::string& isbn) {
  return !isbn.empty() && !is_valid_isbn(isbn);
}

std::vector<CoverDoubts> cover_doubts(const Extraction& extraction) {
  std::vector<CoverDoubts> doubts(extraction.books.size());
  // How many books got each entry, and then the group list each entry's books refer to.
  std::vector<size_t> books_of_entry;
  for (size_t i = 0; i < extraction.books.size(); ++i) {
    doubts[i].doubtful_isbn = is_doubtful_isbn(extraction.books[i].isbn);
    doubts[i].unread_table_rows = extraction.covers[i].unread_table_rows;
    const BookCover& cover = extraction.covers[i];
    if (!cover.match) continue;
    doubts[i].low_ratio = is_low_ratio(*cover.match);
    doubts[i].short_match = is_short_match(extraction.books[i], cover);
    for (size_t other : cover.match->other_fits)
      doubts[i].other_fits.push_back(extraction.file_list[other]);
    doubts[i].other_fit_count = cover.match->other_fit_count;
    if (books_of_entry.size() <= cover.match->index) books_of_entry.resize(cover.match->index + 1);
    ++books_of_entry[cover.match->index];
  }
  std::vector<std::shared_ptr<std::vector<size_t>>> groups(books_of_entry.size());
  for (size_t i = 0; i < extraction.books.size(); ++i) {
    const std::optional<CoverMatch>& match = extraction.covers[i].match;
    if (!match || books_of_entry[match->index] < 2) continue;
    std::shared_ptr<std::vector<size_t>>& group = groups[match->index];
    if (!group) {
      group = std::make_shared<std::vector<size_t>>();
      group->reserve(books_of_entry[match->index]);
    }
    // Books come in table order, so every group is ascending.
    group->push_back(extraction.covers[i].table_number);
    doubts[i].shared_with = group;
  }
  return doubts;
}
