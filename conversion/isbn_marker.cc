#include "conversion/isbn_marker.h"

#include "base/unicode.h"
#include "base/utf8.h"
#include "base/white_space.h"
#include "conversion/isbn_check.h"

namespace {

constexpr size_t kWholeRun = 10;  // a first run this long is never followed further
constexpr size_t kLongestIsbn = 13;

bool is_group_separator(char32_t c) {
  return c == U'-' || c == U'\u2010' || c == U'\u2011' || c == U' ' || c == U'\u00A0';
}

// Moves `pos` past the run of decimal digits that starts there; returns how many it held.
size_t skip_digits(std::string_view text, size_t& pos) {
  size_t count = 0;
  for (size_t next = pos; pos < text.size() && is_decimal_digit(decode_utf8_at(text, next));
       pos = next) {
    ++count;
  }
  return count;
}

// The X that may end an ISBN-10 of whose digits nine stand before `pos`, with the separator it may
// stand behind; empty when there is none.
std::string_view final_x_at(std::string_view text, size_t pos) {
  size_t at = pos, next = pos;
  if (at >= text.size()) return {};
  char32_t c = decode_utf8_at(text, next);
  if (is_group_separator(c)) {
    at = next;
    if (at >= text.size()) return {};
    c = decode_utf8_at(text, next);
  }
  if (c != U'X' && c != U'x') return {};
  if (next < text.size()) {
    size_t after = next;
    if (is_letter_or_decimal_digit(decode_utf8_at(text, after))) return {};
  }
  return text.substr(at, next - at);
}

// The longest chain of digit runs from `pos` on, behind a first run `first` of fewer than
// kWholeRun digits, that forms a whole ISBN; empty when none does.
std::string whole_isbn(std::string_view text, std::string_view first, size_t count, size_t pos) {
  std::string chain(first), best;
  for (;;) {
    if (count == kWholeRun - 1) {
      std::string_view x = final_x_at(text, pos);
      if (!x.empty() && is_valid_isbn(chain + std::string(x))) best = chain + std::string(x);
    }
    size_t separator = pos;
    if (separator >= text.size() || !is_group_separator(decode_utf8_at(text, separator))) break;
    size_t run_start = separator, run_end = separator;
    size_t run = skip_digits(text, run_end);
    if (run == 0) break;
    chain += text.substr(run_start, run_end - run_start);
    count += run;
    pos = run_end;
    if (count > kLongestIsbn) break;
    if (is_valid_isbn(chain)) best = chain;
  }
  return best;
}

}  // namespace

std::optional<IsbnMarker> find_isbn_marker(std::string_view text) {
  static constexpr std::string_view kLiteral = "ISBN:";
  for (size_t start = text.find(kLiteral); start != std::string_view::npos;
       start = text.find(kLiteral, start + 1)) {
    size_t pos = start + kLiteral.size();
    size_t next = pos;
    while (pos < text.size() && is_white_space(decode_utf8_at(text, next))) pos = next;
    size_t digits_start = pos;
    size_t count = skip_digits(text, pos);
    if (count == 0) continue;
    std::string_view first = text.substr(digits_start, pos - digits_start);
    if (count < kWholeRun) {
      std::string whole = whole_isbn(text, first, count, pos);
      if (!whole.empty()) return IsbnMarker{start, std::move(whole)};
    }
    return IsbnMarker{start, std::string(first)};
  }
  return std::nullopt;
}
