/*
 * Reads the styles part of a Word document into a table of which styles hide their text. The read
 * function finds the part through the main part's relationships and streams its XML through a
 * collector, which tracks element depth and hands over each style as its element closes. Lookups
 * then go by style id, and document defaults stay separate for the caller to apply.
 */
#include "reader/word/word_styles.h"

#include "reader/package/package_relationships.h"
#include "reader/package/package_xml_part.h"

namespace {

const char kWordNamespace[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char kStrictWordNamespace[] = "http://purl.oclc.org/ooxml/wordprocessingml/main";
const char kStylesRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char kStrictStylesRelationship[] =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/styles";

// Collects each w:style's id, w:basedOn and w:rPr/w:vanish, and w:docDefaults' w:vanish.
class StylesCollector : public XmlContentHandler {
 public:
  explicit StylesCollector(WordStyles& styles) : styles_(styles) {}

  void start_element(XmlName name, XmlAttributes attributes) override {
    // Counted before the namespace check, since end_element() decrements for foreign elements too.
    ++depth_;
    if (name.ns != kWordNamespace && name.ns != kStrictWordNamespace) return;
    std::string_view local = name.local;
    auto attribute = [&](std::string_view which) {
      return find_attribute(attributes, which, kWordNamespace, kStrictWordNamespace);
    };
    if (depth_ == 2 && local == "style") {
      in_style_ = true;
      id_ = std::string(attribute("styleId").value_or(""));
      style_ = {};
      std::optional<std::string_view> is_default = attribute("default");
      // The separate presence test matters: word_toggle_value() takes a missing value as on, which
      // would make every paragraph style the default.
      if (attribute("type") == "paragraph" && is_default && word_toggle_value(is_default)) {
        styles_.set_default_paragraph_style(id_);
      }
    } else if (depth_ == 2 && local == "docDefaults") {
      in_defaults_ = true;
    } else if (in_style_ && depth_ == 3 && local == "basedOn") {
      style_.parent = std::string(attribute("val").value_or(""));
    } else if ((in_style_ || in_defaults_) && local == "rPr") {
      // Keeping the depth limits the match to direct children: with w:rPr at depth 3, w:vanish
      // counts at 4 but not at 5.
      in_run_properties_ = depth_;
    } else if (in_run_properties_ > 0 && depth_ == in_run_properties_ + 1 && local == "vanish") {
      bool hidden = word_toggle_value(attribute("val"));
      if (in_style_) style_.hidden = hidden;
      if (in_defaults_) styles_.set_hidden_by_default(hidden);
    }
  }

  void end_element() override {
    if (depth_ == in_run_properties_) in_run_properties_ = 0;
    if (depth_ == 2) {
      // Moving from both members is fine because the next w:style assigns them afresh. A style
      // without an id is dropped.
      if (in_style_ && !id_.empty()) styles_.add(std::move(id_), std::move(style_));
      in_style_ = in_defaults_ = false;
    }
    --depth_;
  }

  void characters(std::string_view) override {}

 private:
  WordStyles& styles_;
  int depth_ = 0;
  bool in_style_ = false;
  bool in_defaults_ = false;
  int in_run_properties_ = 0;  // the depth of the w:rPr being read, or 0
  std::string id_;
  HiddenTextStyles::Style style_;
};

}  // namespace

bool word_toggle_value(std::optional<std::string_view> val) {
  // An absent value equals none of these strings, so a bare w:vanish is on.
  return !(val == "0" || val == "false" || val == "off");
}

WordStyles WordStyles::read(const ZipPackage& package, const std::string& path,
                            const std::string& main_part) {
  WordStyles styles;
  std::optional<std::string> part =
      find_related_part(package, path, main_part, kStylesRelationship, kStrictStylesRelationship);
  if (!part) return styles;
  StylesCollector collector(styles);
  read_xml_part(package, path, *part, collector);
  return styles;
}

std::optional<bool> WordStyles::hides(std::string_view id) const {
  return styles_.hides(id.empty() ? std::string_view(default_paragraph_style_) : id);
}
