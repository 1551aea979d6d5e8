#include "reader/word/word_table_parser.h"

#include <charconv>

#include "reader/document_failure.h"

namespace {

const char kWordNamespace[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char kStrictWordNamespace[] = "http://purl.oclc.org/ooxml/wordprocessingml/main";
const char kMarkupCompatibilityNamespace[] =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";
const char kVmlNamespace[] = "urn:schemas-microsoft-com:vml";
const char kSpreadsheetNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kPresentationNamespace[] =
    "http://schemas.openxmlformats.org/presentationml/2006/main";

// A count attribute such as w:val of w:gridSpan; `fallback` when it is missing or no number.
long parse_count(std::optional<std::string_view> text, long fallback) {
  if (!text) return fallback;
  std::string_view view = *text;
  while (!view.empty() && view.front() == ' ') view.remove_prefix(1);
  long value = 0;
  auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (error != std::errc() || end == view.data() || value < 0) return fallback;
  return value;
}

}  // namespace

WordTableParser::WordTableParser(TableVisitor& visitor, std::string document_path,
                                 const WordStyles& styles)
    : visitor_(visitor), document_path_(std::move(document_path)), styles_(styles) {}

bool WordTableParser::is_word(XmlName name) const {
  return name.ns == kWordNamespace || name.ns == kStrictWordNamespace;
}

WordTableParser::Kind WordTableParser::parent() const {
  return open_.empty() ? Kind::kOther : open_.back().context;
}

void WordTableParser::check_root(XmlName name) {
  if (is_word(name) && name.local == "document") return;
  std::string what = "A fájl Office-csomag, de nem Word dokumentum.";
  if (name.ns == kSpreadsheetNamespace || name.local == "workbook")
    what = "Ez egy Excel-munkafüzet, nem Word dokumentum.";
  else if (name.ns == kPresentationNamespace || name.local == "presentation")
    what = "Ez egy PowerPoint-bemutató, nem Word dokumentum.";
  throw docx_failure(document_path_, what,
                     "Válaszd ki a könyvek táblázatait tartalmazó .docx fájlt.");
}

// Content that Word does not show with all changes accepted, or that lies outside the body's
// own text (text boxes, drawings, ruby annotations, field codes), and properties superseded by a
// tracked change. Such a subtree is passed over whole, tables and all.
bool WordTableParser::passed_over(XmlName name, bool word) const {
  if (word) {
    std::string_view local = name.local;
    if (local.size() > 6 && local.ends_with("Change")) return true;
    // By length first: this runs for every element of the part.
    switch (local.size()) {
      case 2: return local == "rt";
      case 3: return local == "del";
      case 4: return local == "pict";
      case 5: return local == "sdtPr";
      case 6: return local == "object";
      case 7: return local == "delText" || local == "drawing";
      case 8: return local == "moveFrom" || local == "sdtEndPr";
      case 9: return local == "instrText";
      case 11: return local == "txbxContent";
      case 12: return local == "delInstrText";
      default: return false;
    }
  }
  // Of mc:AlternateContent only the Fallback is read, so nothing comes twice.
  if (name.ns == kMarkupCompatibilityNamespace) return name.local == "Choice";
  if (name.ns == kVmlNamespace) return name.local == "textbox";
  return false;
}

void WordTableParser::start_element(XmlName name, XmlAttributes attributes) {
  if (!seen_root_) {
    check_root(name);
    seen_root_ = true;
  }
  if (passed_depth_ > 0) {
    ++passed_depth_;
    return;
  }
  const bool word = is_word(name);
  if (word && (name.local == "del" || name.local == "moveFrom")) {
    // As properties these are marks, not content: a deleted row, a deleted paragraph mark.
    if (name.local == "del" && parent() == Kind::kRowProperties) row_deleted_ = true;
    if (parent() == Kind::kRunProperties) paragraph_mark_deleted_ = true;
  }
  if (passed_over(name, word)) {
    passed_depth_ = 1;
    return;
  }
  Kind kind = word ? classify(name, attributes) : Kind::kOther;
  if (passed_depth_ > 0) return;  // classify() decided to pass this element over
  bool wrapper = name.ns == kMarkupCompatibilityNamespace &&
                 (name.local == "AlternateContent" || name.local == "Fallback");
  open_.push_back({kind, wrapper ? parent() : kind});
}

WordTableParser::Kind WordTableParser::classify(XmlName name, XmlAttributes attributes) {
  std::string_view local = name.local;
  auto pass_over = [this] {
    passed_depth_ = 1;
    return Kind::kOther;
  };
  if (local == "body") {
    if (seen_body_) return pass_over();
    seen_body_ = in_body_ = true;
    return Kind::kBody;
  }
  if (local == "tbl") {
    if (!in_body_) return Kind::kOther;
    if (in_table_) return pass_over();  // nested in a cell: neither listed nor part of the cell
    start_table();
    return Kind::kTable;
  }
  if (local == "tr") {
    if (in_row_) return pass_over();
    if (!in_table_) return Kind::kOther;
    start_row();
    return Kind::kRow;
  }
  if (local == "tc") {
    if (in_cell_) return pass_over();
    if (!in_row_) return Kind::kOther;
    start_cell();
    return Kind::kCell;
  }
  auto val = [attributes] {
    return find_attribute(attributes, "val", kWordNamespace, kStrictWordNamespace);
  };
  switch (parent()) {
    case Kind::kRow:
      if (local == "trPr") return Kind::kRowProperties;
      break;
    case Kind::kRowProperties:
      if (local == "gridBefore") assembler_.set_grid_before(parse_count(val(), 0));
      if (local == "gridAfter") assembler_.set_grid_after(parse_count(val(), 0));
      break;
    case Kind::kCell:
      if (local == "tcPr") return Kind::kCellProperties;
      break;
    case Kind::kCellProperties:
      if (local == "gridSpan") cell_span_ = parse_count(val(), 1);
      if (local == "cellDel") cell_deleted_ = true;
      if (local == "vMerge")
        cell_merge_ = val() == "restart"
                          ? VerticalMerge::kRestart
                          : VerticalMerge::kContinue;
      break;
    case Kind::kParagraph:
      if (local == "pPr") return Kind::kParagraphProperties;
      break;
    case Kind::kParagraphProperties:
      if (local == "rPr") return Kind::kRunProperties;
      if (local == "pStyle") paragraph_style_ = std::string(val().value_or(""));
      break;
    case Kind::kRun:
      if (local == "t") return Kind::kText;
      if (local == "rPr") return Kind::kRunFormat;
      run_content(local, attributes);
      break;
    case Kind::kRunFormat:
      if (local == "vanish") run_vanish_ = word_toggle_value(val());
      if (local == "rStyle") run_style_ = std::string(val().value_or(""));
      break;
    default:
      break;
  }
  if (in_cell_ && local == "p") {
    start_paragraph();
    return Kind::kParagraph;
  }
  if (in_cell_ && local == "r") {
    run_style_.clear();
    run_vanish_.reset();
    run_hidden_ = paragraph_style_hides_;
    return Kind::kRun;
  }
  return Kind::kOther;
}

void WordTableParser::end_element() {
  if (passed_depth_ > 0) {
    --passed_depth_;
    return;
  }
  Kind kind = open_.back().kind;
  open_.pop_back();
  end_of(kind);
}

void WordTableParser::characters(std::string_view text) {
  if (passed_depth_ == 0 && parent() == Kind::kText) append_shown(text);
}

// The visitor hears of a table only with its first row that stays, or at its end when it has no
// rows at all: a table whose every row was deleted as a tracked change is gone once the changes
// are accepted, and must not count.
void WordTableParser::start_table() {
  in_table_ = true;
  table_announced_ = false;
  table_had_rows_ = false;
  assembler_.begin_table();
}

void WordTableParser::announce_table() {
  if (table_announced_) return;
  table_announced_ = true;
  visitor_.begin_table();
}

void WordTableParser::start_row() {
  in_row_ = true;
  row_deleted_ = false;
  assembler_.begin_row();
}

void WordTableParser::start_cell() {
  in_cell_ = true;
  cell_text_.clear();
  cell_span_ = 1;
  cell_merge_ = VerticalMerge::kNone;
  cell_deleted_ = false;
  cell_has_paragraph_ = false;
  paragraph_mark_deleted_ = false;
  previous_mark_deleted_ = false;
  field_in_code_.clear();
  fields_in_code_ = 0;
}

// Paragraphs of a cell are joined by line feeds, except where the paragraph mark between them
// was deleted: accepting that deletion joins the two paragraphs into one.
void WordTableParser::start_paragraph() {
  paragraph_.begin(cell_text_, cell_has_paragraph_);
  if (cell_has_paragraph_ && !previous_mark_deleted_) append("\n");
  cell_has_paragraph_ = true;
  paragraph_mark_deleted_ = false;
  paragraph_style_.clear();
  // Until w:pPr says otherwise, the paragraph is of the default paragraph style.
  end_of_paragraph_properties();
}

// The paragraph's properties stand before its runs, so its style is known for all of them.
void WordTableParser::end_of_paragraph_properties() {
  paragraph_style_hides_ =
      styles_.hides(paragraph_style_).value_or(styles_.hides_by_default().value_or(false));
}

void WordTableParser::end_paragraph() {
  if (paragraph_.all_hidden()) {
    paragraph_.take_back(cell_text_, cell_has_paragraph_);
    return;
  }
  previous_mark_deleted_ = paragraph_mark_deleted_;
}

// Direct formatting over the character style, the character style over the paragraph's.
void WordTableParser::end_of_run_properties() {
  if (run_vanish_) {
    run_hidden_ = *run_vanish_;
  } else if (std::optional<bool> by_style = run_style_.empty() ? std::nullopt
                                                               : styles_.hides(run_style_)) {
    run_hidden_ = *by_style;
  } else {
    run_hidden_ = paragraph_style_hides_;
  }
}

void WordTableParser::end_of(Kind kind) {
  switch (kind) {
    case Kind::kBody:
      in_body_ = false;
      break;
    case Kind::kTable:
      in_table_ = false;
      if (!table_had_rows_) announce_table();
      if (table_announced_) visitor_.end_table();
      break;
    case Kind::kRow:
      in_row_ = false;
      table_had_rows_ = true;
      if (row_deleted_) break;
      announce_table();
      visitor_.row(assembler_.finish_row());
      break;
    case Kind::kCell:
      in_cell_ = false;
      if (!cell_deleted_ && !row_deleted_)
        assembler_.add_cell(std::move(cell_text_), cell_span_, cell_merge_);
      break;
    case Kind::kParagraph:
      end_paragraph();
      break;
    case Kind::kParagraphProperties:
      end_of_paragraph_properties();
      break;
    case Kind::kRunFormat:
      end_of_run_properties();
      break;
    default:
      break;
  }
}

void WordTableParser::run_content(std::string_view local, XmlAttributes attributes) {
  if (local == "tab" || local == "ptab") {
    append_shown("\t");
  } else if (local == "br" || local == "cr") {
    append_shown("\n");
  } else if (local == "noBreakHyphen") {
    append_shown("-");
  } else if (local == "fldChar") {
    field_char(find_attribute(attributes, "fldCharType", kWordNamespace, kStrictWordNamespace));
  }
}

// Between a field's begin and separate stands its code, which shows nothing; between separate
// and end stands its result. Fields nest, in code and in result alike.
void WordTableParser::field_char(std::optional<std::string_view> type) {
  if (!type) return;
  std::string_view which = *type;
  if (which == "begin") {
    field_in_code_.push_back(true);
    ++fields_in_code_;
  } else if (which == "separate") {
    if (!field_in_code_.empty() && field_in_code_.back()) {
      field_in_code_.back() = false;
      --fields_in_code_;
    }
  } else if (which == "end") {
    if (field_in_code_.empty()) return;
    if (field_in_code_.back()) --fields_in_code_;
    field_in_code_.pop_back();
  }
}

void WordTableParser::append_shown(std::string_view text) {
  if (!in_cell_ || fields_in_code_ > 0 || text.empty()) return;
  paragraph_.saw(!run_hidden_);
  if (!run_hidden_) append(text);
}

void WordTableParser::append(std::string_view text) {
  if (in_cell_ && fields_in_code_ == 0) cell_text_.append(text);
}
