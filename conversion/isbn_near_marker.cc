#include "conversion/isbn_near_marker.h"

#include <string>

#include "base/unicode.h"
#include "base/utf8.h"
#include "base/white_space.h"
#include "conversion/isbn_separator.h"

namespace {

constexpr std::u32string_view kWord = U"isbn";
constexpr std::u32string_view kQualifiers[] = {U"10", U"13", U"sz\u00E1m"};

char32_t fold_case(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + (U'a' - U'A');
  if (c == U'\u00C1') return U'\u00E1';
  return c;
}

// Whether `word` stands at `pos` of `text`, compared without regard to case.
bool word_at(std::u32string_view text, size_t pos, std::u32string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (fold_case(text[pos + i]) != word[i]) return false;
  }
  return true;
}

size_t skip_gap(std::u32string_view text, size_t pos) {
  while (pos < text.size() && (is_white_space(text[pos]) || is_isbn_separator(text[pos]))) ++pos;
  return pos;
}

// The end of the qualifier ("13", "szám") that stands at `pos`, or `pos` when none does.
size_t skip_qualifier(std::u32string_view text, size_t pos) {
  for (std::u32string_view qualifier : kQualifiers) {
    if (word_at(text, pos, qualifier)) return pos + qualifier.size();
  }
  return pos;
}

}  // namespace

bool has_near_isbn_marker(std::string_view utf8) {
  // Composed, so that an "á" written as "a" and an accent is still one letter.
  std::u32string text = compose_canonical(utf8_to_u32(utf8));
  for (size_t start = 0; start < text.size(); ++start) {
    bool inside_a_word = start > 0 && is_letter_or_decimal_digit(text[start - 1]);
    if (inside_a_word || !word_at(text, start, kWord)) continue;
    size_t word_end = start + kWord.size();
    size_t gap_end = skip_gap(text, word_end);
    if (gap_end < text.size() && is_decimal_digit(text[gap_end])) return true;
    size_t qualifier_end = skip_qualifier(text, gap_end);
    size_t pos = qualifier_end == gap_end ? gap_end : skip_gap(text, qualifier_end);
    if (pos == text.size()) continue;
    if (is_decimal_digit(text[pos])) return true;
    if (text[pos] != U':') continue;
    bool exact_marker = pos == word_end && text.compare(start, kWord.size(), U"ISBN") == 0;
    if (!exact_marker) return true;
  }
  return false;
}
