/*
 * Builds a tab-separated table: a header line, then one line of six columns for each book. Doubts
 * follow in parentheses after the match or the ISBN they concern. Titles, entries, image names and
 * ISBNs pass through append_field, so a tab or line break in them cannot shift the columns.
 */
#include "review/report.h"

#include <cstdio>
#include <string_view>

#include "review/cover_doubts.h"

namespace {

// The backslash is doubled too, which keeps the escaping reversible: a real tab becomes \t, a
// typed backslash and t become \\t.
void append_field(std::string& out, std::string_view field) {
  for (char c : field) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

const char kDoubtfulIsbnNote[] = " (kétes)";
const char kNoCover[] = "nincs";

}  // namespace

std::string match_description(const CoverMatch& match) {
  switch (match.kind) {
    case MatchKind::kStemInTitle: return "fájlnév a címben";
    case MatchKind::kTitleInStem: return "cím a fájlnévben";
    case MatchKind::kIsbn: return "ISBN a fájlnévben";
    case MatchKind::kRatio: break;
  }
  // The 2.0 forces floating-point division: 9 matched of a total of 20 gives 0.9, written
  // "0,9000". A total of 0 counts as a full match.
  double ratio = match.total == 0 ? 1.0 : 2.0 * match.matched / match.total;
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", ratio);
  // A decimal comma, as Hungarian writes numbers; snprintf's point does not depend on a locale
  // here, since the program never sets one.
  std::string out = text;
  if (size_t point = out.find('.'); point != std::string::npos) out[point] = ',';
  return out;
}

std::string report_text(const Extraction& extraction) {
  std::string out = "táblázat\tcím\tkép\ttisztított név\tegyezés\tISBN\n";
  // Books, covers and doubts are read by one index, so they must keep the same order and length.
  std::vector<CoverDoubts> doubts = cover_doubts(extraction);
  for (size_t i = 0; i < extraction.books.size(); ++i) {
    const Book& book = extraction.books[i];
    const BookCover& cover = extraction.covers[i];
    out += std::to_string(cover.table_number);
    out += '\t';
    append_field(out, book.title);
    out += '\t';
    append_field(out, cover.entry);
    out += '\t';
    append_field(out, book.image);
    out += '\t';
    if (cover.match) {
      out += match_description(*cover.match);
      if (doubts[i].word_cut) out += std::string(" (") + kWordCutDoubt + ")";
      if (doubts[i].other_fit_count > 0) {
        out += " (";
        append_field(out, other_fits_doubt(doubts[i]));
        out += ")";
      }
      if (doubts[i].shares_cover()) out += " (" + shared_cover_doubt(doubts[i]) + ")";
    } else {
      out += kNoCover;
    }
    out += '\t';
    append_field(out, book.isbn);
    // Outside the match branch, so a book without a cover still gets its ISBN notes.
    if (is_doubtful_isbn(book.isbn)) out += kDoubtfulIsbnNote;
    for (const std::string& doubt : isbn_doubts(doubts[i])) {
      out += " (";
      append_field(out, doubt);
      out += ")";
    }
    out += '\n';
  }
  return out;
}
