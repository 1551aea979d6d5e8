#ifndef PELKOR_WINDOW_PATH_BREAKS_H_
#define PELKOR_WINDOW_PATH_BREAKS_H_

#include <functional>
#include <string>

// Tk wraps a label's text only at blanks and breaks a longer word wherever the line ends, so a
// long path shows as "…/masol" + "at". This gives the text with a line feed after a "/" wherever a
// word (a run without blanks) is wider than `max_width` as `width_of` measures it, each piece as
// long as fits; a single name wider than that keeps its beginning and its end around "…".
// Words that fit, and the text's own line feeds, stay as they are.
std::string break_long_paths(const std::string& text, int max_width,
                             const std::function<int(const std::string&)>& width_of);

#endif  // PELKOR_WINDOW_PATH_BREAKS_H_
