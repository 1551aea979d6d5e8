/*
 * Pins the JSON output byte for byte: json_string through a list of small cases, tables_json
 * through one whole document, so a change of spacing or line breaks fails here too.
 */
#include "cli/tables_json.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(JsonString, EscapesWhatJsonRequiresAndKeepsHungarianLetters) {
  struct Case {
    const char* name;
    // A std::string with an explicit length can hold the zero byte of the controls case, where a
    // plain C string would end.
    std::string text;
    std::string json;
  } cases[] = {
      {"empty", "", R"("")"},
      {"hungarian", "Árvíztűrő tükörfúrógép", "\"Árvíztűrő tükörfúrógép\""},
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
      {"line breaks and tab", "a\nb\r\tc", R"("a\nb\r\tc")"},
      {"other controls", std::string("\0\x01\x1f\x7f\b\f", 6), R"("\u0000\u0001\u001f\u007f\b\f")"},
      {"line and paragraph separators", "a\u2028b\u2029", R"("a\u2028b\u2029")"},
      {"beyond the BMP as a surrogate pair", "📚𝔘", R"("\ud83d\udcda\ud835\udd18")"},
      {"html stays", "<&>'", "\"<&>'\""},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, since EXPECT_EQ lets the loop go on.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(json_string(c.text), c.json);
  }
}

TEST(TablesJson, ListsEveryRowOfEveryTable) {
  // The blank cell and the padded author show that nothing is trimmed; the empty table in the
  // middle checks its short form and the comma after it.
  std::vector<Table> tables = {
      {{"", "Szerző", "Cím"}, {" ", " Szabó Magda ", "Az ajtó"}},
      {},
      {{"egy"}},
  };
  EXPECT_EQ(tables_json(tables),
            "{\"tables\": [\n"
            "  {\"rows\": [\n"
            "    [\"\", \"Szerző\", \"Cím\"],\n"
            "    [\" \", \" Szabó Magda \", \"Az ajtó\"]\n"
            "  ]},\n"
            "  {\"rows\": []},\n"
            "  {\"rows\": [\n"
            "    [\"egy\"]\n"
            "  ]}\n"
            "]}\n");
  EXPECT_EQ(tables_json({}), "{\"tables\": []}\n");
}

}  // namespace
