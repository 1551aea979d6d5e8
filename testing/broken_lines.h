#ifndef PELKOR_TESTING_BROKEN_LINES_H_
#define PELKOR_TESTING_BROKEN_LINES_H_

#include <string>
#include <vector>

// The lines of a text that the window broke for showing, without their line feeds; a text without
// one is one line.
inline std::vector<std::string> broken_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

#endif  // PELKOR_TESTING_BROKEN_LINES_H_
