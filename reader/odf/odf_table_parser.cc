#include "reader/odf/odf_table_parser.h"

#include <charconv>

#include "reader/document_failure.h"
#include "reader/odf/odf_names.h"

namespace {

// A count attribute such as table:number-columns-repeated: 1 when it is missing, no number, or
// not positive; the largest count when it is a number too large to hold.
uint64_t parse_count(std::optional<std::string_view> text) {
  if (!text) return 1;
  std::string_view view = *text;
  while (!view.empty() && view.front() == ' ') view.remove_prefix(1);
  uint64_t value = 0;
  auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (error == std::errc::result_out_of_range) return UINT64_MAX;
  if (error != std::errc() || end == view.data() || value == 0) return 1;
  return value;
}

std::optional<std::string_view> table_attribute(XmlAttributes attributes, std::string_view local) {
  return find_attribute(attributes, local, kTableNamespace);
}

// Whether a text:hidden-text or text:hidden-paragraph field hides: text:is-hidden, the value
// Writer computed when it saved the file; failing that, a condition that is plainly true
// ("ooow:true", "1"). Other conditions need the document's variables and are taken as false.
bool field_hides(XmlAttributes attributes) {
  if (std::optional<std::string_view> is_hidden =
          find_attribute(attributes, "is-hidden", kTextNamespace)) {
    return *is_hidden == "true";
  }
  std::string_view condition = find_attribute(attributes, "condition", kTextNamespace).value_or("");
  if (size_t colon = condition.find(':'); colon != std::string_view::npos) {
    condition.remove_prefix(colon + 1);
  }
  while (!condition.empty() && condition.front() == ' ') condition.remove_prefix(1);
  while (!condition.empty() && condition.back() == ' ') condition.remove_suffix(1);
  return condition == "true" || condition == "TRUE" || condition == "True" || condition == "1";
}

}  // namespace

OdfTableParser::OdfTableParser(TableVisitor& visitor, std::string document_path,
                               OdfTextStyles styles)
    : visitor_(visitor),
      document_path_(std::move(document_path)),
      styles_(std::move(styles)),
      row_(budget_) {}

bool OdfTableParser::shows(XmlName name, XmlAttributes attributes) const {
  if (name.ns != kTextNamespace) return shown();
  auto style = [&] { return find_attribute(attributes, "style-name", kTextNamespace); };
  if (name.local == "p" || name.local == "h") {
    std::optional<std::string_view> paragraph_style = style();
    return !paragraph_style ||
           !styles_.hides(OdfTextStyles::Family::kParagraph, *paragraph_style).value_or(false);
  }
  if (name.local == "span") {
    if (std::optional<std::string_view> span_style = style()) {
      if (std::optional<bool> hides = styles_.hides(OdfTextStyles::Family::kText, *span_style))
        return !*hides;
    }
  }
  return shown();
}

void OdfTableParser::check_root(XmlName name) {
  if (name.ns == kOfficeNamespace && (name.local == "document-content" || name.local == "document"))
    return;
  throw document_failure(DocumentFormat::kOpenDocument, document_path_,
                         "A dokumentum sérült: a tartalma nem OpenDocument-tartalom (a "
                         "gyökéreleme nem office:document-content).",
                         words_of(DocumentFormat::kOpenDocument).resave);
}

// What Writer does not show in the text of a table cell, or keeps apart from the body's text:
// frames and shapes with their text boxes, notes, annotations, list labels, ruby annotations,
// script fields. Such a subtree is passed over whole, tables and all.
bool OdfTableParser::passed_over(XmlName name) const {
  if (name.ns == kDrawNamespace) return true;
  if (name.ns == kTextNamespace) {
    std::string_view local = name.local;
    return local == "note" || local == "number" || local == "ruby-text" || local == "script";
  }
  if (name.ns == kOfficeNamespace) return name.local == "annotation";
  return false;
}

void OdfTableParser::start_element(XmlName name, XmlAttributes attributes) {
  if (passed_depth_ > 0) {
    ++passed_depth_;
    return;
  }
  if (style_depth_ > 0 ||
      (parent() == Kind::kRoot && OdfStyleCollector::is_style_group(name, true))) {
    ++style_depth_;
    style_reader_.start_element(name, attributes);
    return;
  }
  if (!seen_root_) {
    check_root(name);
    seen_root_ = true;
    open_.push_back(Kind::kRoot);
    shown_.push_back(true);
    return;
  }
  if (passed_over(name)) {
    passed_depth_ = 1;
    // A frame, note or annotation stands in its paragraph as one character that shows nothing
    // here: white space after it is not at the paragraph's start.
    if (in_paragraph_ && !deletions_.deleting() && name.local != "number") cell_text_.object();
    return;
  }
  bool element_shown = shows(name, attributes);
  Kind kind = classify(name, attributes, element_shown);
  if (passed_depth_ > 0) return;  // classify() decided to pass this element over
  open_.push_back(kind);
  shown_.push_back(element_shown);
}

OdfTableParser::Kind OdfTableParser::classify(XmlName name, XmlAttributes attributes,
                                              bool characters_shown) {
  switch (parent()) {
    // Of the root's children only the body holds tables; of the body's, only office:text.
    case Kind::kRoot:
      if (name.ns == kOfficeNamespace && name.local == "body") return Kind::kBody;
      return pass_over();
    case Kind::kBody:
      if (name.ns == kOfficeNamespace && name.local == "text" && !seen_text_) {
        seen_text_ = in_text_ = true;
        return Kind::kText;
      }
      return pass_over();
    case Kind::kTrackedChanges:
    case Kind::kChangedRegion:
      if (name.ns == kTextNamespace) return tracked_change(name.local, attributes);
      return pass_over();
    default:
      break;
  }
  if (name.ns == kTableNamespace) return table_element(name.local, attributes);
  if (name.ns == kTextNamespace) return text_element(name.local, attributes, characters_shown);
  return Kind::kOther;
}

OdfTableParser::Kind OdfTableParser::table_element(std::string_view local,
                                                   XmlAttributes attributes) {
  if (local == "table") {
    // A table in a cell is neither listed nor part of the cell's text.
    if (in_table_ || !in_text_) return pass_over();
    in_table_ = true;
    table_announced_ = false;
    table_deleted_ = deletions_.deleting();
    row_.begin_table();
    return Kind::kTable;
  }
  if (local == "table-row") {
    if (!in_table_ || in_row_) return pass_over();
    in_row_ = true;
    row_repeat_ = parse_count(table_attribute(attributes, "number-rows-repeated"));
    row_.begin_row();
    return Kind::kRow;
  }
  if (local == "table-cell") {
    if (!in_row_ || in_cell_) return pass_over();
    in_cell_ = true;
    cell_span_ = parse_count(table_attribute(attributes, "number-columns-spanned"));
    cell_rows_ = parse_count(table_attribute(attributes, "number-rows-spanned"));
    cell_repeat_ = parse_count(table_attribute(attributes, "number-columns-repeated"));
    cell_text_.begin_cell();
    return Kind::kCell;
  }
  if (local == "covered-table-cell") {
    // Writer shows nothing of what a covered cell may hold.
    if (in_row_ && !in_cell_)
      row_.add_covered_cell(parse_count(table_attribute(attributes, "number-columns-repeated")));
    return pass_over();
  }
  // Header rows, row wrappers and groups hold rows; column definitions hold nothing shown.
  if (in_cell_) return Kind::kOther;
  if (local == "table-header-rows" || local == "table-rows" || local == "table-row-group")
    return Kind::kOther;
  return pass_over();
}

OdfTableParser::Kind OdfTableParser::text_element(std::string_view local,
                                                  XmlAttributes attributes,
                                                  bool characters_shown) {
  if (local == "change-start" || local == "change-end") {
    std::string_view id = find_attribute(attributes, "change-id", kTextNamespace).value_or("");
    if (local == "change-start")
      deletions_.change_start(id);
    else
      deletions_.change_end(id);
    return Kind::kOther;
  }
  if (local == "tracked-changes") return Kind::kTrackedChanges;
  if (local == "p" || local == "h") {
    if (!in_cell_ || in_paragraph_) return Kind::kOther;
    in_paragraph_ = true;
    paragraph_hidden_ = false;
    // A paragraph that starts in a deleted range joins the one before: the break between them
    // is deleted.
    cell_text_.begin_paragraph(deletions_.deleting());
    return Kind::kParagraph;
  }
  if (!in_paragraph_) return Kind::kOther;
  if (local == "hidden-text" && field_hides(attributes)) return pass_over();
  if (local == "hidden-paragraph") {
    if (field_hides(attributes)) paragraph_hidden_ = true;
    return Kind::kSilent;
  }
  const bool shown = !deletions_.deleting();
  // The element's own characters show as its style says, as they will in characters().
  cell_text_.set_shown(characters_shown);
  if (local == "s") {
    uint64_t count = parse_count(find_attribute(attributes, "c", kTextNamespace));
    if (count > 1 && !budget_.take(count - 1)) count = 1;
    if (shown) cell_text_.spaces(count);
    return Kind::kSilent;
  }
  if (local == "tab") {
    if (shown) cell_text_.tab();
    return Kind::kSilent;
  }
  if (local == "line-break") {
    if (shown) cell_text_.line_break();
    return Kind::kSilent;
  }
  return Kind::kOther;
}

// Of the changed regions only the ids of deletions are kept; their content is passed over.
OdfTableParser::Kind OdfTableParser::tracked_change(std::string_view local,
                                                    XmlAttributes attributes) {
  if (parent() == Kind::kTrackedChanges) {
    if (local != "changed-region") return pass_over();
    const char kXmlNamespace[] = "http://www.w3.org/XML/1998/namespace";
    region_id_ = find_attribute(attributes, "id", kTextNamespace)
                     .value_or(find_attribute(attributes, "id", kXmlNamespace).value_or(""));
    return Kind::kChangedRegion;
  }
  if (local == "deletion") deletions_.add_region(region_id_);
  return pass_over();
}

void OdfTableParser::end_element() {
  if (passed_depth_ > 0) {
    --passed_depth_;
    return;
  }
  if (style_depth_ > 0) {
    --style_depth_;
    style_reader_.end_element();
    return;
  }
  Kind kind = open_.back();
  open_.pop_back();
  shown_.pop_back();
  end_of(kind);
}

void OdfTableParser::characters(std::string_view text) {
  if (passed_depth_ == 0 && in_paragraph_ && parent() != Kind::kSilent &&
      !deletions_.deleting()) {
    cell_text_.set_shown(shown());
    cell_text_.characters(text);
  }
}

void OdfTableParser::end_of(Kind kind) {
  switch (kind) {
    case Kind::kText:
      in_text_ = false;
      break;
    case Kind::kTable:
      in_table_ = false;
      if (table_announced_) visitor_.end_table();
      break;
    case Kind::kRow:
      in_row_ = false;
      row_.finish_row();
      if (table_deleted_) break;
      if (!table_announced_) visitor_.begin_table();
      table_announced_ = true;
      visitor_.row(row_.row());
      for (uint64_t copy = 1; copy < row_repeat_ && budget_.take(row_.row_cost()); ++copy)
        visitor_.row(row_.row());
      break;
    case Kind::kCell:
      in_cell_ = false;
      row_.add_cell(cell_text_.take(), cell_span_, cell_rows_, cell_repeat_);
      break;
    case Kind::kParagraph:
      in_paragraph_ = false;
      cell_text_.end_paragraph(paragraph_hidden_);
      break;
    default:
      break;
  }
}
