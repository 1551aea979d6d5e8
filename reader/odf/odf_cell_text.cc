#include "reader/odf/odf_cell_text.h"

void OdfCellText::begin_cell() {
  text_.clear();
  has_paragraph_ = false;
  after_white_space_ = true;
}

void OdfCellText::begin_paragraph(bool joins_previous) {
  if (joins_previous && has_paragraph_) return;
  if (has_paragraph_) text_ += '\n';
  has_paragraph_ = true;
  after_white_space_ = true;
}

void OdfCellText::characters(std::string_view text) {
  // Copies runs without white space whole; most character data is such a run.
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') continue;
    text_.append(text.data() + start, i - start);
    if (i > start) after_white_space_ = false;
    if (!after_white_space_) text_ += ' ';
    after_white_space_ = true;
    start = i + 1;
  }
  if (start < text.size()) {
    text_.append(text.data() + start, text.size() - start);
    after_white_space_ = false;
  }
}

void OdfCellText::spaces(uint64_t count) {
  text_.append(count, ' ');
  after_white_space_ = false;
}

void OdfCellText::real_character(char c) {
  text_ += c;
  after_white_space_ = false;
}
