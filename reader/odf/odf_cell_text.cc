#include "reader/odf/odf_cell_text.h"

void OdfCellText::begin_cell() {
  text_.clear();
  has_paragraph_ = false;
  after_white_space_ = true;
  shown_ = true;
}

void OdfCellText::begin_paragraph(bool joins_previous) {
  paragraph_start_ = text_.size();
  had_paragraph_ = has_paragraph_;
  paragraph_shows_ = paragraph_hides_ = false;
  if (joins_previous && has_paragraph_) return;
  if (has_paragraph_) text_ += '\n';
  has_paragraph_ = true;
  after_white_space_ = true;
}

void OdfCellText::end_paragraph(bool hidden) {
  if (!hidden && (paragraph_shows_ || !paragraph_hides_)) return;
  text_.resize(paragraph_start_);
  has_paragraph_ = had_paragraph_;
  after_white_space_ = true;
}

void OdfCellText::append(std::string_view text) {
  if (text.empty()) return;
  if (shown_) {
    text_.append(text);
    paragraph_shows_ = true;
  } else {
    paragraph_hides_ = true;
  }
}

void OdfCellText::append(size_t count, char c) {
  if (count == 0) return;
  if (shown_) {
    text_.append(count, c);
    paragraph_shows_ = true;
  } else {
    paragraph_hides_ = true;
  }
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
