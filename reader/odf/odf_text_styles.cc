/*
 * Gathers which text and paragraph styles hide their text. read_common streams styles.xml through
 * a CommonStylesReader, which forwards just the office:styles subtree to its OdfStyleCollector;
 * the collector turns each named style it accepts into one add call on the OdfTextStyles it refers
 * to. Both handlers find their place by counting depth, so every start needs its matching end.
 */
#include "reader/odf/odf_text_styles.h"

#include "reader/odf/odf_names.h"
#include "reader/package/package_xml_part.h"

namespace {

const char kStylesPart[] = "styles.xml";

// Reads the office:styles of styles.xml; its automatic styles serve headers and footers, and may
// share names with those of the content.
class CommonStylesReader : public XmlContentHandler {
 public:
  explicit CommonStylesReader(OdfTextStyles& styles) : collector_(styles) {}

  void start_element(XmlName name, XmlAttributes attributes) override {
    ++depth_;
    if (depth_ == 2 && OdfStyleCollector::is_style_group(name, false)) in_group_ = true;
    // The group element itself is forwarded too, so the collector counts it as depth 1 and the
    // styles inside it as depth 2.
    if (in_group_) collector_.start_element(name, attributes);
  }
  void end_element() override {
    // Comes before the flag is cleared, so that the collector also gets the group's own end and is
    // back at depth 0.
    if (in_group_) collector_.end_element();
    if (depth_ == 2) in_group_ = false;
    --depth_;
  }
  void characters(std::string_view) override {}

 private:
  OdfStyleCollector collector_;
  int depth_ = 0;
  bool in_group_ = false;
};

}  // namespace

OdfTextStyles OdfTextStyles::read_common(const ZipPackage& package, const std::string& path) {
  OdfTextStyles styles;
  CommonStylesReader reader(styles);
  read_xml_part(package, path, kStylesPart, reader, XmlReading::kFastFirst,
                DocumentFormat::kOpenDocument);
  return styles;
}

std::optional<bool> OdfTextStyles::hides(Family family, std::string_view name) const {
  return of(family).hides(name);
}

bool OdfStyleCollector::is_style_group(XmlName name, bool automatic_too) {
  return name.ns == kOfficeNamespace &&
         (name.local == "styles" || (automatic_too && name.local == "automatic-styles"));
}

void OdfStyleCollector::start_element(XmlName name, XmlAttributes attributes) {
  ++depth_;
  if (depth_ == 2 && name.ns == kStyleNamespace && name.local == "style") {
    std::optional<std::string_view> family = find_attribute(attributes, "family", kStyleNamespace);
    // A style without a family equals neither and is skipped, as are table or graphic styles.
    in_style_ = family == "text" || family == "paragraph";
    if (!in_style_) return;
    family_ = family == "text" ? OdfTextStyles::Family::kText : OdfTextStyles::Family::kParagraph;
    name_ = std::string(find_attribute(attributes, "name", kStyleNamespace).value_or(""));
    // Until a text:display is met, hidden stays nullopt, which leaves the answer to the parent.
    style_ = {std::string(
                  find_attribute(attributes, "parent-style-name", kStyleNamespace).value_or("")),
              std::nullopt};
  } else if (in_style_ && depth_ == 3 && name.ns == kStyleNamespace &&
             name.local == "text-properties") {
    if (std::optional<std::string_view> display =
            find_attribute(attributes, "display", kTextNamespace)) {
      style_.hidden = *display == "none";
    }
  }
}

void OdfStyleCollector::end_element() {
  if (depth_ == 2 && in_style_) {
    // Added only at the end tag, since the text-properties child that sets hidden comes after the
    // start.
    if (!name_.empty()) styles_.add(family_, std::move(name_), std::move(style_));
    in_style_ = false;
  }
  --depth_;
}
