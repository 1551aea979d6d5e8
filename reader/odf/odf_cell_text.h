#ifndef PELKOR_READER_ODF_ODF_CELL_TEXT_H_
#define PELKOR_READER_ODF_ODF_CELL_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "reader/hidden_paragraph.h"

// The text of one table cell as Writer shows it: its paragraphs joined by line feeds, and within
// each paragraph OpenDocument's white-space rule. In the file's character data a space, tab, CR
// or LF counts as a space, and is dropped when the character before it in the same paragraph was
// one of those too, or when it starts the paragraph. The real spaces, tabs and line breaks are
// elements (text:s, text:tab, text:line-break); white space after them counts once again.
//
// Hidden characters (set_shown(false)) count for that rule as if they were shown, but give no
// text. A paragraph whose characters are all hidden is no paragraph, as in Writer.
class OdfCellText {
 public:
  void begin_cell();
  // `joins_previous`: the break before this paragraph is deleted, so it goes on the one before.
  void begin_paragraph(bool joins_previous = false);
  // `hidden`: a field hides the whole paragraph (text:hidden-paragraph).
  void end_paragraph(bool hidden = false);
  // Whether the characters that follow are shown.
  void set_shown(bool shown) { shown_ = shown; }
  void characters(std::string_view text);
  void spaces(uint64_t count);
  void tab() { real_character('\t'); }
  void line_break() { real_character('\n'); }
  // An object anchored in the text (a frame, a note) that gives no text of its own.
  void object() { after_white_space_ = false; }
  // The cell's text; the builder is empty afterwards.
  std::string take() { return std::move(text_); }

 private:
  void real_character(char c);
  void append(std::string_view text);
  void append(size_t count, char c);

  std::string text_;
  bool shown_ = true;
  HiddenParagraph paragraph_;
  bool has_paragraph_ = false;
  bool after_white_space_ = true;  // white space in the character data is dropped here
};

#endif  // PELKOR_READER_ODF_ODF_CELL_TEXT_H_
