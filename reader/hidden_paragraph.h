#ifndef PELKOR_READER_HIDDEN_PARAGRAPH_H_
#define PELKOR_READER_HIDDEN_PARAGRAPH_H_

#include <cstddef>
#include <string>

// The paragraph of a cell's text being read, kept so that one whose characters are all hidden can
// be taken back with the break before it: Word and Writer both show no such paragraph.
class HiddenParagraph {
 public:
  // `text` and `has_paragraph`: the cell's text and whether it held a paragraph, before this one.
  void begin(const std::string& text, bool has_paragraph) {
    start_ = text.size();
    had_paragraph_ = has_paragraph;
    shows_ = hides_ = false;
  }

  // Some characters of the paragraph were read, shown or hidden.
  void saw(bool shown) { (shown ? shows_ : hides_) = true; }

  // Characters were read and none of them showed.
  bool all_hidden() const { return hides_ && !shows_; }

  // Puts the cell back as it was before the paragraph began.
  void take_back(std::string& text, bool& has_paragraph) const {
    text.resize(start_);
    has_paragraph = had_paragraph_;
  }

 private:
  size_t start_ = 0;  // where its text, and the break before it, begin
  bool had_paragraph_ = false;
  bool shows_ = false;
  bool hides_ = false;
};

#endif  // PELKOR_READER_HIDDEN_PARAGRAPH_H_
