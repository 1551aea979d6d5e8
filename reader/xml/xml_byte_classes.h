#ifndef PELKOR_READER_XML_XML_BYTE_CLASSES_H_
#define PELKOR_READER_XML_XML_BYTE_CLASSES_H_

#include <array>
#include <cstdint>

// What a byte means to the fast tokenizer, one table per context, so that the inner loops test a
// single table entry per byte. Every byte that is not plain in its context stops the loop and is
// looked at closely; bytes the tokenizer does not handle are kRefused.
namespace xml_bytes {

enum Class : uint8_t {
  kPlain,
  kRefused,   // not handled here: the tokenizer gives up
  kNewline,   // LF: counts a line
  kTab,       // TAB: a space in attribute values
  kLead2,     // first byte of a two-byte UTF-8 character
  kLead3,
  kLead4,
  kLess,      // <
  kAmpersand, // &
  kBracket,   // ] (in text: "]]>" is not allowed)
  kQuote,     // " or ' (in attribute values)
  kDash,      // - (in comments)
  kQuestion,  // ? (in processing instructions)
};

using Table = std::array<Class, 256>;

constexpr Table make_table(char special_a, Class class_a, char special_b, Class class_b) {
  Table table{};
  for (int c = 0; c < 256; ++c) {
    Class cls = kPlain;
    if (c < 0x20) cls = kRefused;
    else if (c >= 0x80 && c < 0xC2) cls = kRefused;  // continuation bytes, overlong leads
    else if (c >= 0xC2 && c < 0xE0) cls = kLead2;
    else if (c >= 0xE0 && c < 0xF0) cls = kLead3;
    else if (c >= 0xF0 && c < 0xF5) cls = kLead4;
    else if (c >= 0xF5) cls = kRefused;
    table[c] = cls;
  }
  table['\n'] = kNewline;
  table['\t'] = kTab;
  table[static_cast<uint8_t>(special_a)] = class_a;
  if (special_b != 0) table[static_cast<uint8_t>(special_b)] = class_b;
  return table;
}

// Character data: stops at markup, references and the brackets of a possible "]]>".
inline constexpr Table kText = [] {
  Table table = make_table('<', kLess, '&', kAmpersand);
  table[']'] = kBracket;
  table['\t'] = kPlain;
  return table;
}();

// Attribute values: '<' is an error there.
inline constexpr Table kValue = [] {
  Table table = make_table('<', kRefused, '&', kAmpersand);
  table['"'] = kQuote;
  table['\''] = kQuote;
  return table;
}();

// Comments and processing instructions: stop where the end may be.
inline constexpr Table kComment = [] {
  Table table = make_table('-', kDash, 0, kPlain);
  table['\t'] = kPlain;
  return table;
}();
inline constexpr Table kInstruction = [] {
  Table table = make_table('?', kQuestion, 0, kPlain);
  table['\t'] = kPlain;
  return table;
}();

// Names: only ASCII names are read here.
enum NameClass : uint8_t { kNotName, kNameStart, kNameChar, kColon };
inline constexpr std::array<NameClass, 256> kName = [] {
  std::array<NameClass, 256> table{};
  for (int c = 0; c < 256; ++c) {
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    bool other = (c >= '0' && c <= '9') || c == '.' || c == '-';
    table[c] = letter ? kNameStart : other ? kNameChar : kNotName;
  }
  table[':'] = kColon;
  return table;
}();

// Letters, digits, '_', '.', '-': what goes on after a name's first character, but for a colon.
inline constexpr std::array<bool, 256> kNameGoesOn = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = kName[c] == kNameStart || kName[c] == kNameChar;
  return table;
}();

inline bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace xml_bytes

#endif  // PELKOR_READER_XML_XML_BYTE_CLASSES_H_
