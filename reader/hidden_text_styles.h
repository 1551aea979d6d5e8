#ifndef PELKOR_READER_HIDDEN_TEXT_STYLES_H_
#define PELKOR_READER_HIDDEN_TEXT_STYLES_H_

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Named styles of a document, each saying whether it hides its text or leaving that to the style
// it is based on: Word's w:basedOn, OpenDocument's style:parent-style-name.
class HiddenTextStyles {
 public:
  struct Style {
    std::string parent;          // empty: based on none
    std::optional<bool> hidden;  // nothing: as its parent says
  };

  // A later style of the same name replaces an earlier one. Past a bound that no real document
  // reaches, styles are dropped, so that a hostile part cannot fill the memory.
  void add(std::string name, Style style);

  // What the style `name`, or else the nearest style up its chain that says anything, says;
  // nothing when none does. A chain that loops or runs too long says nothing past that point.
  std::optional<bool> hides(std::string_view name) const;

 private:
  std::unordered_map<std::string, Style> styles_;
  size_t added_ = 0;
};

#endif  // PELKOR_READER_HIDDEN_TEXT_STYLES_H_
