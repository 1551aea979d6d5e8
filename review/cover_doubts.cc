#include "review/cover_doubts.h"

#include <algorithm>
#include <map>
#include <string>

#include "base/utf8.h"
#include "conversion/isbn_check.h"
#include "matching/cover_matching.h"
#include "matching/name_fit.h"
#include "matching/written_form.h"

namespace {

// Inclusive: "lov" is short, "anna" is not.
constexpr size_t kShortMatchLength = 3;

// Characters, not bytes: written forms may hold any letter.
size_t character_count(std::string_view text) {
  // "Ёж" is four bytes but two characters, so counting bytes would put it over the limit.
  return utf8_to_u32(text).size();
}

// The doubts of a containment match: a short contained side, a name that cuts a word. Both fold
// the title and the stem, the costly part, which is done once for the two.
void judge_containment(const Book& book, const BookCover& cover, CoverDoubts& doubts) {
  const CoverMatch& match = *cover.match;
  if (match.kind == MatchKind::kRatio || match.kind == MatchKind::kIsbn) return;
  std::string title = normalize(book.title);
  if (title.empty()) {
    std::string written_title = written_form(book.title);
    if (written_title == written_form(split_stem_extension(cover.entry).stem)) return;
    doubts.short_match = character_count(written_title) <= kShortMatchLength;
    return;
  }
  std::string stem = normalize(split_stem_extension(cover.entry).stem);
  if (title == stem) return;
  const std::string& contained = match.kind == MatchKind::kStemInTitle ? stem : title;
  // Folded texts hold only a-z, 0-9 and spaces: bytes are characters.
  doubts.short_match = contained.size() <= kShortMatchLength;
  doubts.word_cut = cuts_a_word(title, stem);
}

// Names, for each book whose whole ISBN another book has too, the tables of the others.
void find_same_isbns(const Extraction& extraction, std::vector<CoverDoubts>& doubts) {
  std::map<std::string, std::vector<size_t>> books_by_isbn;
  for (size_t i = 0; i < extraction.books.size(); ++i) {
    const std::string& isbn = extraction.books[i].isbn;
    if (!isbn.empty() && is_valid_isbn(isbn)) books_by_isbn[isbn].push_back(i);
  }
  for (const auto& [isbn, books] : books_by_isbn) {
    if (books.size() < 2) continue;
    for (size_t i : books) {
      doubts[i].same_isbn_count = books.size() - 1;
      // Only the first few are named, so a row copied a thousand times costs no square.
      for (size_t other : books) {
        if (doubts[i].same_isbn_tables.size() == kDoubtNamesAtMost) break;
        if (other != i) doubts[i].same_isbn_tables.push_back(extraction.covers[other].table_number);
      }
    }
  }
}

// "3., 7., 12.": the first `named` table numbers.
std::string table_numbers(const std::vector<size_t>& tables, size_t named) {
  std::string text;
  for (size_t i = 0; i < named; ++i) text += (i > 0 ? ", " : "") + std::to_string(tables[i]) + ".";
  return text;
}

// " és még N" for what a doubt counts but does not name.
std::string rest_counted(size_t count, size_t named) {
  return count > named ? " és még " + std::to_string(count - named) : "";
}

}  // namespace

const char kWordCutDoubt[] = "a név egy szó közepén ér véget";

std::string later_isbns_doubt(const CoverDoubts& doubts) {
  std::string text = "a leírásban több ISBN: jelölés áll (";
  size_t named = std::min(doubts.later_isbns.size(), kDoubtNamesAtMost);
  for (size_t i = 0; i < named; ++i) text += (i > 0 ? ", " : "") + doubts.later_isbns[i];
  return text + rest_counted(doubts.later_isbns.size(), named) + ")";
}

std::string same_isbn_doubt(const CoverDoubts& doubts) {
  const std::vector<size_t>& tables = doubts.same_isbn_tables;
  return "ugyanez az ISBN a(z) " + table_numbers(tables, tables.size()) +
         rest_counted(doubts.same_isbn_count, tables.size()) + " táblázatban is";
}

std::vector<std::string> isbn_doubts(const CoverDoubts& doubts) {
  std::vector<std::string> texts;
  if (!doubts.later_isbns.empty()) texts.push_back(later_isbns_doubt(doubts));
  if (doubts.same_isbn_count > 0) texts.push_back(same_isbn_doubt(doubts));
  return texts;
}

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
  return text + rest_counted(doubts.other_fit_count, doubts.other_fits.size());
}

std::string table_list_doubt(const std::vector<size_t>& tables) {
  size_t named = std::min(tables.size(), kDoubtNamesAtMost);
  return table_numbers(tables, named) + " táblázat" + rest_counted(tables.size(), named);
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
    doubts[i].later_isbns = cover.later_isbns;
    if (!cover.match) continue;
    doubts[i].low_ratio = is_low_ratio(*cover.match);
    judge_containment(extraction.books[i], cover, doubts[i]);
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
  find_same_isbns(extraction, doubts);
  return doubts;
}
