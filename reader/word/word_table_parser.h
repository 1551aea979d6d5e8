#ifndef PELKOR_READER_WORD_WORD_TABLE_PARSER_H_
#define PELKOR_READER_WORD_WORD_TABLE_PARSER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reader/hidden_paragraph.h"
#include "reader/word/docx_reader.h"
#include "reader/word/row_assembler.h"
#include "reader/word/word_styles.h"
#include "reader/xml/xml_content_handler.h"

// Turns the events of a main document part into tables, rows and cell texts for a visitor.
//
// Listed are the tables of the first w:body, also inside block-level content controls, custom
// XML and smart tags; tables nested in cells, and everything in text boxes, drawings, the Choice
// branch of mc:AlternateContent, deleted or moved-away content and superseded properties
// (*Change), are passed over whole. A cell's text is what Word shows with all changes accepted,
// hidden text left out: a run is hidden by w:vanish in its own properties, or else by its
// character style, or else by its paragraph's style (word_styles.h). A paragraph whose text is all
// hidden is left out with its break, as Writer leaves it out; so a document gives the same cells
// whichever of the two saved it.
//
// The state is a stack of one small entry per open element plus the row being read, so neither
// memory nor C++ stack depth grows with nesting beyond that entry per level.
class WordTableParser : public XmlContentHandler {
 public:
  // `styles` must outlive the parser.
  WordTableParser(TableVisitor& visitor, std::string document_path, const WordStyles& styles);

  void start_element(XmlName name, XmlAttributes attributes) override;
  void end_element() override;
  void characters(std::string_view text) override;

 private:
  enum class Kind : uint8_t {
    kOther,
    kBody,
    kTable,
    kRow,
    kRowProperties,
    kCell,
    kCellProperties,
    kParagraph,
    kParagraphProperties,
    kRunProperties,  // of the paragraph mark, in w:pPr
    kRun,
    kRunFormat,      // w:rPr of a run
    kText,
  };

  Kind classify(XmlName name, XmlAttributes attributes);
  void check_root(XmlName name);
  bool is_word(XmlName name) const;
  bool passed_over(XmlName name, bool word) const;  // `word`: is_word(name)
  Kind parent() const;

  void start_table();
  void announce_table();
  void start_row();
  void start_cell();
  void start_paragraph();
  void end_of(Kind kind);
  void run_content(std::string_view local, XmlAttributes attributes);
  void field_char(std::optional<std::string_view> type);
  void append(std::string_view text);
  void append_shown(std::string_view text);  // a run's text, unless the run is hidden
  void end_of_paragraph_properties();
  void end_paragraph();
  void end_of_run_properties();

  TableVisitor& visitor_;
  std::string document_path_;
  const WordStyles& styles_;

  // One entry per open element outside passed-over subtrees. `context` is what the element's
  // children see as their parent: its own kind, or for the wrappers of alternate content, which
  // stand between a run and its text, the context of its own parent.
  struct OpenElement {
    Kind kind;
    Kind context;
  };
  std::vector<OpenElement> open_;
  uint64_t passed_depth_ = 0;   // > 0 inside a subtree that is passed over whole
  bool seen_root_ = false;
  bool seen_body_ = false;
  bool in_body_ = false;
  bool in_table_ = false;
  bool in_row_ = false;
  bool in_cell_ = false;

  // The table being read.
  bool table_announced_ = false;  // the visitor has had begin_table()
  bool table_had_rows_ = false;

  // The row being read.
  RowAssembler assembler_;
  bool row_deleted_ = false;

  // The cell being read.
  std::string cell_text_;
  long cell_span_ = 1;
  VerticalMerge cell_merge_ = VerticalMerge::kNone;
  bool cell_deleted_ = false;
  bool cell_has_paragraph_ = false;
  bool paragraph_mark_deleted_ = false;  // this paragraph joins the next one
  bool previous_mark_deleted_ = false;
  // Complex fields open in the cell: true while the field is still in its code (before
  // "separate"). Text shows only while no open field is in its code.
  std::vector<bool> field_in_code_;
  size_t fields_in_code_ = 0;

  // Hidden text of the paragraph and the run being read.
  std::string paragraph_style_;
  bool paragraph_style_hides_ = false;
  HiddenParagraph paragraph_;
  std::string run_style_;
  std::optional<bool> run_vanish_;
  bool run_hidden_ = false;
};

#endif  // PELKOR_READER_WORD_WORD_TABLE_PARSER_H_
