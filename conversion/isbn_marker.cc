#include "conversion/isbn_marker.h"

#include "base/unicode.h"
#include "base/utf8.h"
#include "base/white_space.h"
#include "conversion/isbn_check.h"
#include "conversion/isbn_separator.h"

namespace {

constexpr size_t kIsbn10 = 10;
constexpr size_t kIsbn13 = 13;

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
  if (is_isbn_separator(c)) {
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

// Whether a first run of `count` digits is followed into the groups behind it. A run of an ISBN's
// whole length was written ungrouped, and one longer than thirteen can grow into no ISBN.
bool is_followed(size_t count) { return count != kIsbn10 && count < kIsbn13; }

// What the chains of digit runs from the first run on give, behind single separators: the longest
// chain that is a whole ISBN (isbn_check.h); failing that, the longest chain of a whole ISBN's
// length, its check digit wrong, so that a mistyped ISBN is still read whole; empty when neither
// exists. No chain grows past thirteen digits, so a year or a page count written behind an ISBN
// stays out of it.
std::string chained_isbn(std::string_view text, std::string_view first, size_t count, size_t pos) {
  std::string chain(first), valid, whole_length;
  // Chains only grow, so the last candidate of each kind is the longest.
  auto consider = [&](const std::string& candidate, size_t length) {
    if (is_valid_isbn(candidate)) {
      valid = candidate;
    } else if (length == kIsbn10 || length == kIsbn13) {
      whole_length = candidate;
    }
  };
  for (;;) {
    if (count == kIsbn10 - 1) {
      std::string_view x = final_x_at(text, pos);
      if (!x.empty()) consider(chain + std::string(x), kIsbn10);
    }
    size_t separator = pos;
    if (separator >= text.size() || !is_isbn_separator(decode_utf8_at(text, separator))) break;
    size_t run_start = separator, run_end = separator;
    size_t run = skip_digits(text, run_end);
    if (run == 0 || count + run > kIsbn13) break;
    chain += text.substr(run_start, run_end - run_start);
    count += run;
    pos = run_end;
    consider(chain, count);
  }
  return valid.empty() ? whole_length : valid;
}

std::optional<IsbnMarker> find_isbn_marker_from(std::string_view text, size_t from) {
  static constexpr std::string_view kLiteral = "ISBN:";
  for (size_t start = text.find(kLiteral, from); start != std::string_view::npos;
       start = text.find(kLiteral, start + 1)) {
    size_t pos = start + kLiteral.size();
    size_t next = pos;
    while (pos < text.size() && is_white_space(decode_utf8_at(text, next))) pos = next;
    size_t digits_start = pos;
    size_t count = skip_digits(text, pos);
    if (count == 0) continue;
    std::string_view first = text.substr(digits_start, pos - digits_start);
    if (is_followed(count)) {
      std::string chained = chained_isbn(text, first, count, pos);
      if (!chained.empty()) return IsbnMarker{start, std::move(chained)};
    }
    return IsbnMarker{start, std::string(first)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<IsbnMarker> find_isbn_marker(std::string_view text) {
  return find_isbn_marker_from(text, 0);
}

std::vector<std::string> later_isbn_markers(std::string_view text, const IsbnMarker& first) {
  std::vector<std::string> later;
  for (std::optional<IsbnMarker> marker = find_isbn_marker_from(text, first.start + 1); marker;
       marker = find_isbn_marker_from(text, marker->start + 1)) {
    later.push_back(std::move(marker->digits));
  }
  return later;
}
