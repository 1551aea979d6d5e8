/*
 * Brings file names and the book's ISBN to one canonical spelling, so that finding a picture is a
 * lookup of equal strings. The constructor maps the canonical form of each stem that has one to
 * its index in the list. find sends its argument through the same canonical_isbn and, when the
 * check digit is right, looks up the other form too and returns the lower index.
 */
#include "conversion/isbn_named_covers.h"

#include "base/unicode.h"
#include "base/utf8.h"
#include "base/white_space.h"
#include "conversion/isbn_check.h"
#include "conversion/isbn_separator.h"
#include "matching/cover_matching.h"

namespace {

constexpr size_t kIsbn10 = 10;
constexpr size_t kIsbn13 = 13;
constexpr std::u32string_view kPrefix = U"isbn";

bool starts_with_prefix(std::u32string_view text) {
  if (text.size() < kPrefix.size()) return false;
  for (size_t i = 0; i < kPrefix.size(); ++i) {
    char32_t c = text[i];
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    if (c != kPrefix[i]) return false;
  }
  return true;
}

// The ISBN that `text` (a stem or the book's ISBN) spells, in ASCII digits and a capital X; empty
// when it spells none.
std::optional<std::string> canonical_isbn(std::string_view text) {
  std::u32string kept;
  for (size_t pos = 0; pos < text.size();) {
    char32_t c = decode_utf8_at(text, pos);
    if (is_isbn_separator(c) || is_white_space(c)) continue;
    // Most names are titles: give up as soon as no ISBN can be left.
    if (kept.size() == kPrefix.size() + kIsbn13) return std::nullopt;
    kept.push_back(c);
  }
  std::u32string_view rest = kept;
  if (starts_with_prefix(rest)) rest.remove_prefix(kPrefix.size());
  // The limit above leaves room for the prefix, so a text without one can arrive here with up to
  // seventeen characters, such as the fourteen of "97896341521560".
  if (rest.size() != kIsbn10 && rest.size() != kIsbn13) return std::nullopt;
  std::string isbn;
  for (size_t i = 0; i < rest.size(); ++i) {
    int value = decimal_digit_value(rest[i]);
    if (value >= 0) {
      isbn += static_cast<char>('0' + value);
    } else if ((rest[i] == U'X' || rest[i] == U'x') && i + 1 == kIsbn10 && rest.size() == kIsbn10) {
      isbn += 'X';
    } else {
      return std::nullopt;
    }
  }
  return isbn;
}

char isbn10_check_digit(std::string_view nine_digits) {
  int sum = 0;
  for (size_t i = 0; i < nine_digits.size(); ++i) {
    sum += static_cast<int>(10 - i) * (nine_digits[i] - '0');
  }
  // For 080442957 the sum is 199, which leaves 1, so the check is 10 and is written X. The outer
  // remainder turns 11 into 0 when the sum is a multiple of 11.
  int check = (11 - sum % 11) % 11;
  return check == 10 ? 'X' : static_cast<char>('0' + check);
}

char isbn13_check_digit(std::string_view twelve_digits) {
  int sum = 0;
  for (size_t i = 0; i < twelve_digits.size(); ++i) {
    sum += (i % 2 == 0 ? 1 : 3) * (twelve_digits[i] - '0');
  }
  // For 978963415215 the sum is 114, which gives 6; the outer remainder turns 10 into 0.
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The other form of a whole ISBN in canonical form; empty for an ISBN-13 that has no ISBN-10.
std::optional<std::string> other_form(const std::string& isbn) {
  if (isbn.size() == kIsbn10) {
    // The old check digit is dropped because the two forms weigh their digits differently:
    // 080442957X becomes 978080442957 and then gets a 3.
    std::string twelve = "978" + isbn.substr(0, 9);
    return twelve + isbn13_check_digit(twelve);
  }
  if (isbn.compare(0, 3, "978") != 0) return std::nullopt;
  std::string nine = isbn.substr(3, 9);
  return nine + isbn10_check_digit(nine);
}

}  // namespace

IsbnNamedCovers::IsbnNamedCovers(const std::vector<std::string>& file_list) {
  for (size_t i = 0; i < file_list.size(); ++i) {
    std::optional<std::string> isbn = canonical_isbn(split_stem_extension(file_list[i]).stem);
    // emplace leaves an existing key alone, so the lowest index stays when several names spell the
    // same ISBN.
    if (isbn) first_entry_.emplace(std::move(*isbn), i);
  }
}

std::optional<size_t> IsbnNamedCovers::first_entry(const std::string& isbn) const {
  auto found = first_entry_.find(isbn);
  if (found == first_entry_.end()) return std::nullopt;
  return found->second;
}

std::optional<size_t> IsbnNamedCovers::find(std::string_view isbn) const {
  if (first_entry_.empty()) return std::nullopt;
  std::optional<std::string> canonical = canonical_isbn(isbn);
  if (!canonical) return std::nullopt;
  std::optional<size_t> first = first_entry(*canonical);
  // other_form computes a fresh check digit, so a mistyped ISBN would be turned into a valid one
  // and could find another book's picture.
  if (!is_valid_isbn(*canonical)) return first;
  std::optional<std::string> other = other_form(*canonical);
  if (!other) return first;
  std::optional<size_t> other_first = first_entry(*other);
  if (!first || (other_first && *other_first < *first)) return other_first;
  return first;
}
