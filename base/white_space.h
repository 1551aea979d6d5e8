#ifndef PELKOR_BASE_WHITE_SPACE_H_
#define PELKOR_BASE_WHITE_SPACE_H_

#include <string>
#include <string_view>

// White space is the Unicode White_Space set plus the four information separators U+001C..U+001F:
// 29 characters in all. It is the one set used wherever text is trimmed or white space is matched.
bool is_white_space(char32_t c);

// Removes white space at both ends of a UTF-8 text, and nowhere else.
std::string trim_white_space(std::string_view utf8);

#endif  // PELKOR_BASE_WHITE_SPACE_H_
