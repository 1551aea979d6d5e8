#ifndef PELKOR_CONVERSION_ISBN_CHECK_H_
#define PELKOR_CONVERSION_ISBN_CHECK_H_

#include <string_view>

// Whether `isbn` (UTF-8, nothing but digits and perhaps a final X) is a whole ISBN: thirteen
// digits whose ISBN-13 check digit is right, or nine digits and a final digit, "X" or "x" whose
// ISBN-10 check digit is right. Digits of any script count by their numeric value, so full-width
// digits are as good as ASCII ones. Anything else (too short, too long, a wrong check digit, a
// separator left in) is not.
bool is_valid_isbn(std::string_view isbn);

#endif  // PELKOR_CONVERSION_ISBN_CHECK_H_
