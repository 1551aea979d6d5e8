#ifndef PELKOR_READER_ODF_ODF_TABLE_PARSER_H_
#define PELKOR_READER_ODF_ODF_TABLE_PARSER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "reader/odf/expansion_budget.h"
#include "reader/odf/odf_cell_text.h"
#include "reader/odf/odf_row_builder.h"
#include "reader/odf/odf_text_styles.h"
#include "reader/odf/tracked_deletions.h"
#include "reader/table_visitor.h"
#include "reader/xml/xml_content_handler.h"

// Turns the events of an OpenDocument text's content (content.xml, or a whole flat .fodt) into
// tables, rows and cell texts for a visitor.
//
// Listed are the tables of office:text, also inside sections, lists and tracked insertions (which
// stand in the text like any other content); tables nested in cells, and everything in frames
// and shapes (draw:*), notes, annotations, the deleted text kept in text:tracked-changes, and
// everything outside office:body (styles, where headers and footers live), are passed over whole.
// Rows come from table:table-row also inside header rows, row wrappers and row groups. A cell's
// text is what Writer shows with all changes accepted: list labels (text:number) show nothing, nor
// do hidden characters: those of a span or paragraph whose style hides them (odf_text_styles.h),
// text:hidden-text fields and the paragraphs of text:hidden-paragraph fields whose condition holds.
// The automatic styles of the content, and the common ones of a flat file, are read on the way.
//
// The state is a stack of one byte per open element plus the row being read, so neither memory
// nor C++ stack depth grows with nesting beyond that byte per level.
class OdfTableParser : public XmlContentHandler {
 public:
  // `styles`: the common styles of the package's styles.xml, if any.
  OdfTableParser(TableVisitor& visitor, std::string document_path, OdfTextStyles styles = {});

  void start_element(XmlName name, XmlAttributes attributes) override;
  void end_element() override;
  void characters(std::string_view text) override;

 private:
  enum class Kind : uint8_t {
    kOther,
    kRoot,
    kBody,
    kText,
    kTable,
    kRow,
    kCell,
    kParagraph,
    kSilent,  // an element of a paragraph whose own character data shows nothing
    kTrackedChanges,
    kChangedRegion,
  };

  // `characters_shown`: whether the element shows its characters, as shows() said of it.
  Kind classify(XmlName name, XmlAttributes attributes, bool characters_shown);
  Kind table_element(std::string_view local, XmlAttributes attributes);
  Kind text_element(std::string_view local, XmlAttributes attributes, bool characters_shown);
  Kind tracked_change(std::string_view local, XmlAttributes attributes);
  void check_root(XmlName name);
  bool passed_over(XmlName name) const;
  Kind parent() const { return open_.empty() ? Kind::kOther : open_.back(); }
  bool shown() const { return shown_.empty() || shown_.back(); }
  // Whether the element about to open shows its characters.
  bool shows(XmlName name, XmlAttributes attributes) const;
  Kind pass_over() {
    passed_depth_ = 1;
    return Kind::kOther;
  }
  void end_of(Kind kind);

  TableVisitor& visitor_;
  std::string document_path_;
  ExpansionBudget budget_;

  std::vector<Kind> open_;     // outside passed-over subtrees
  std::vector<bool> shown_;    // one per open element: does its text show?
  OdfTextStyles styles_;
  OdfStyleCollector style_reader_{styles_};
  uint64_t style_depth_ = 0;   // > 0 inside a group of styles, which style_reader_ reads
  bool paragraph_hidden_ = false;  // by a text:hidden-paragraph field
  uint64_t passed_depth_ = 0;  // > 0 inside a subtree that is passed over whole
  bool seen_root_ = false;
  bool seen_text_ = false;
  bool in_text_ = false;
  bool in_table_ = false;
  bool in_row_ = false;
  bool in_cell_ = false;
  bool in_paragraph_ = false;
  // The visitor hears of a table with its first row: a table without rows is invalid, and Writer
  // shows none.
  bool table_announced_ = false;
  bool table_deleted_ = false;  // it stands in a tracked deletion

  TrackedDeletions deletions_;
  std::string region_id_;  // of the changed region being read

  OdfRowBuilder row_;
  uint64_t row_repeat_ = 1;
  OdfCellText cell_text_;
  uint64_t cell_span_ = 1;
  uint64_t cell_rows_ = 1;
  uint64_t cell_repeat_ = 1;
};

#endif  // PELKOR_READER_ODF_ODF_TABLE_PARSER_H_
