#ifndef PELKOR_READER_WORD_WORD_STYLES_H_
#define PELKOR_READER_WORD_WORD_STYLES_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "reader/hidden_text_styles.h"

class ZipPackage;

// What the styles part of a Word document says of hidden text ("Rejtett", w:vanish): a style
// hides its text when its own run properties hold w:vanish, or, when they say nothing of it, the
// style it is based on does, and so on up the w:basedOn chain. w:vanish w:val="0" (or "false",
// "off") in a style shows the text again; w:webHidden hides only from a web view and is not read.
class WordStyles {
 public:
  // The styles part that the main part's relationships name; no styles when there is none.
  // Fails when that part is damaged, as Word would.
  static WordStyles read(const ZipPackage& package, const std::string& path,
                         const std::string& main_part);

  // Whether text of the character or paragraph style `id` is hidden; nothing when neither the
  // style nor any it is based on says so. An empty `id` names the default paragraph style.
  std::optional<bool> hides(std::string_view id) const;

  // What the document's default run properties (w:docDefaults) say.
  std::optional<bool> hides_by_default() const { return default_hidden_; }

  void add(std::string id, HiddenTextStyles::Style style) {
    styles_.add(std::move(id), std::move(style));
  }
  void set_default_paragraph_style(std::string id) { default_paragraph_style_ = std::move(id); }
  void set_hidden_by_default(bool hidden) { default_hidden_ = hidden; }

 private:
  HiddenTextStyles styles_;
  std::string default_paragraph_style_;
  std::optional<bool> default_hidden_;
};

// The value of an on/off property such as w:vanish: on unless w:val says "0", "false" or "off".
bool word_toggle_value(std::optional<std::string_view> val);

#endif  // PELKOR_READER_WORD_WORD_STYLES_H_
