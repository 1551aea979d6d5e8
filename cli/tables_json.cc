/*
 * Builds JSON by appending to a string: tables_json lays out tables and rows and passes each cell
 * to json_string, which takes the text one code point at a time and either escapes it or writes it
 * back as UTF-8. Separators go before an element, so none trails the last.
 */
#include "cli/tables_json.h"

#include <cstdio>

#include "base/utf8.h"

namespace {

void append_u_escape(std::string& out, unsigned unit) {
  char text[16];
  std::snprintf(text, sizeof text, "\\u%04x", unit);
  out += text;
}

}  // namespace

std::string json_string(std::string_view text) {
  std::string out = "\"";
  size_t pos = 0;
  while (pos < text.size()) {
    // This call also moves pos past the character; the loop has no other step.
    char32_t c = decode_utf8_at(text, pos);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f || c == 0x2028 || c == 0x2029) {
          append_u_escape(out, c);
        } else if (c > 0xffff) {
          // U+1F4DA gives v = 0xf4da: the upper bits 0x3d make d83d, the lower ten 0xda make dcda.
          char32_t v = c - 0x10000;
          append_u_escape(out, 0xd800 + (v >> 10));
          append_u_escape(out, 0xdc00 + (v & 0x3ff));
        } else {
          append_utf8(out, c);
        }
    }
  }
  out += '"';
  return out;
}

std::string tables_json(const std::vector<Table>& tables) {
  std::string out = "{\"tables\": [";
  for (size_t t = 0; t < tables.size(); ++t) {
    out += t == 0 ? "\n" : ",\n";
    out += "  {\"rows\": [";
    const Table& table = tables[t];
    for (size_t r = 0; r < table.size(); ++r) {
      out += r == 0 ? "\n    [" : ",\n    [";
      for (size_t c = 0; c < table[r].size(); ++c) {
        if (c > 0) out += ", ";
        out += json_string(table[r][c]);
      }
      out += ']';
    }
    // An empty table closes on its own line, as "rows": [].
    out += table.empty() ? "]}" : "\n  ]}";
  }
  out += tables.empty() ? "]}\n" : "\n]}\n";
  return out;
}
