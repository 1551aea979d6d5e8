#ifndef PELKOR_READER_ODF_ODF_TEXT_STYLES_H_
#define PELKOR_READER_ODF_ODF_TEXT_STYLES_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "reader/hidden_text_styles.h"
#include "reader/xml/xml_content_handler.h"

class ZipPackage;

// What the styles of an OpenDocument text say of hidden characters: a text or paragraph style
// hides its text when its style:text-properties say text:display="none", or, when they say
// nothing of it, its parent style (style:parent-style-name) does, and so on up. Any other value
// ("true", or a condition) shows it.
class OdfTextStyles {
 public:
  enum class Family { kText, kParagraph };

  // The common styles of the package's styles.xml; none when it has none. Fails when styles.xml
  // is damaged.
  static OdfTextStyles read_common(const ZipPackage& package, const std::string& path);

  // Whether the style `name` of `family` hides its text; nothing when neither it nor a parent
  // says.
  std::optional<bool> hides(Family family, std::string_view name) const;

  // A later style of the same name replaces an earlier one: the automatic styles of the content
  // come after the common ones.
  void add(Family family, std::string name, HiddenTextStyles::Style style) {
    of(family).add(std::move(name), std::move(style));
  }

 private:
  HiddenTextStyles& of(Family family) { return family == Family::kText ? text_ : paragraph_; }
  const HiddenTextStyles& of(Family family) const {
    return family == Family::kText ? text_ : paragraph_;
  }

  HiddenTextStyles text_;
  HiddenTextStyles paragraph_;
};

// Collects the text and paragraph styles of the office:styles and office:automatic-styles elements
// it is shown (each with its subtree), as the content or the styles part streams by.
class OdfStyleCollector : public XmlContentHandler {
 public:
  explicit OdfStyleCollector(OdfTextStyles& styles) : styles_(styles) {}

  // Whether an element of the root is a group of styles this collector reads.
  static bool is_style_group(XmlName name, bool automatic_too);

  void start_element(XmlName name, XmlAttributes attributes) override;
  void end_element() override;
  void characters(std::string_view) override {}

 private:
  OdfTextStyles& styles_;
  int depth_ = 0;  // below the group element, which is depth 1
  bool in_style_ = false;
  OdfTextStyles::Family family_ = OdfTextStyles::Family::kText;
  std::string name_;
  HiddenTextStyles::Style style_;
};

#endif  // PELKOR_READER_ODF_ODF_TEXT_STYLES_H_
