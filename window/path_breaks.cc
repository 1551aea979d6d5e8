#include "window/path_breaks.h"

#include <vector>

namespace {

using WidthOf = std::function<int(const std::string&)>;

// The byte offsets at which the characters of UTF-8 `text` begin, and its size.
std::vector<size_t> character_starts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(text.size());
  return starts;
}

// The name's first and last characters around "…", as many of each as fit.
std::string elided(const std::string& name, int max_width, const WidthOf& width_of) {
  std::vector<size_t> starts = character_starts(name);
  size_t characters = starts.size() - 1;
  for (size_t kept = characters; kept > 0; --kept) {
    size_t head = (kept + 1) / 2, tail = kept / 2;
    std::string text = name.substr(0, starts[head]) + "…" +
                       name.substr(starts[characters - tail]);
    if (width_of(text) <= max_width) return text;
  }
  return "…";
}

std::string broken_word(const std::string& word, int max_width, const WidthOf& width_of) {
  // Pieces that end with their "/", so that a line ends with the slash and the next begins with a
  // name.
  std::vector<std::string> pieces;
  for (size_t start = 0; start < word.size();) {
    size_t slash = word.find('/', start);
    size_t end = slash == std::string::npos ? word.size() : slash + 1;
    pieces.push_back(word.substr(start, end - start));
    start = end;
  }
  std::string out, line;
  for (std::string piece : pieces) {
    if (!line.empty() && width_of(line + piece) > max_width) {
      out += line + "\n";
      line.clear();
    }
    if (line.empty() && width_of(piece) > max_width) piece = elided(piece, max_width, width_of);
    line += piece;
  }
  return out + line;
}

}  // namespace

std::string break_long_paths(const std::string& text, int max_width, const WidthOf& width_of) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    out += width_of(word) > max_width ? broken_word(word, max_width, width_of) : word;
    if (end == text.size()) break;
    out += text[end];
    start = end + 1;
  }
  return out;
}
