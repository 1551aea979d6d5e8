#include "reader/odf/odf_cell_text.h"

void OdfCellText::begin_cell() {
  text_.clear();
  has_paragraph_ = false;
  after_white_space_ = true;
  shown_ = true;
}

void OdfCellText::begin_paragraph(bool joins_previous) {
  paragraph_.begin(text_, has_paragraph_);
  if (joins_previous && has_paragraph_) return;
  if (has_paragraph_) text_ += '\n';
  has_paragraph_ = true;
  after_white_space_ = true;
}

void OdfCellText::end_paragraph(bool hidden) {
  if (!hidden && !paragraph_.all_hidden()) return;
  paragraph_.take_back(text_, has_paragraph_);
  after_white_space_ = true;
}

void OdfCellText::append(std::string_view text) {
  if (text.empty()) return;
  paragraph_.saw(shown_);
  if (shown_) text_.append(text);
}

void OdfCellText::append(size_t count, char c) {
  if (count == 0) return;
  paragraph_.saw(shown_);
  if (shown_) text_.append(count, c);
}

void OdfCellText::characters(std::string_view text) {
  // Copies runs without white space whole; most character data is such a run.
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') continue;
    append(text.substr(start, i - start));
    if (i > start) after_white_space_ = false;
    if (!after_white_space_) append(1, ' ');
    after_white_space_ = true;
    start = i + 1;
  }
  if (start < text.size()) {
    append(text.substr(start));
    after_white_space_ = false;
  }
}

void OdfCellText::spaces(uint64_t count) {
  append(count, ' ');
  after_white_space_ = false;
}

void OdfCellText::real_character(char c) {
  append(1, c);
  after_white_space_ = false;
}
