/*
 * Decodes the text one character at a time into digit values, a final X standing for ten, and lets
 * the number of values choose the weighted sum that judges them: ten or thirteen, with any other
 * number refused.
 */
#include "conversion/isbn_check.h"

#include <vector>

#include "base/unicode.h"
#include "base/utf8.h"

namespace {

constexpr int kTen = 10;  // the value of a final X

bool valid_isbn10(const std::vector<int>& values) {
  int sum = 0;
  for (size_t i = 0; i < values.size(); ++i) sum += static_cast<int>(10 - i) * values[i];
  return sum % 11 == 0;
}

bool valid_isbn13(const std::vector<int>& values) {
  int sum = 0;
  for (size_t i = 0; i < values.size(); ++i) sum += (i % 2 == 0 ? 1 : 3) * values[i];
  return sum % 10 == 0;
}

}  // namespace

bool is_valid_isbn(std::string_view isbn) {
  std::vector<int> values;
  bool ends_with_x = false;
  for (size_t pos = 0; pos < isbn.size();) {
    // An X was read before this character, so that X was not final.
    if (ends_with_x) return false;
    char32_t c = decode_utf8_at(isbn, pos);
    int value = decimal_digit_value(c);
    if (value < 0) {
      if (c != U'X' && c != U'x') return false;
      ends_with_x = true;
      value = kTen;
    }
    values.push_back(value);
  }
  if (values.size() == 10) return valid_isbn10(values);
  return values.size() == 13 && !ends_with_x && valid_isbn13(values);
}
