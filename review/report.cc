#include "review/report.h"

#include <cstdio>
#include <string_view>

namespace {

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

}  // namespace

std::string match_description(const CoverMatch& match) {
  switch (match.kind) {
    case MatchKind::kStemInTitle: return "stem in title";
    case MatchKind::kTitleInStem: return "title in stem";
    case MatchKind::kRatio: break;
  }
  double ratio = match.total == 0 ? 1.0 : 2.0 * match.matched / match.total;
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", ratio);
  return text;
}

std::string report_text(const Extraction& extraction) {
  std::string out = "táblázat\tcím\tkép\ttisztított név\tegyezés\tISBN\n";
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
    out += cover.match ? match_description(*cover.match) : "none";
    out += '\t';
    append_field(out, book.isbn);
    out += '\n';
  }
  return out;
}
