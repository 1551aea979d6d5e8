/*
 * Compares the escaped text with the expected text for a table of inputs, ordinary and broken.
 */
#include "review/html_escape.h"

#include <gtest/gtest.h>

namespace {

// The control character case gives its length, 9, because the text holds a zero byte and would
// otherwise end after "a". Its U+007F stays, as XML allows it. Existing references are escaped
// again, so "&amp;" becomes "&amp;amp;".
TEST(HtmlEscape, MarkupCharactersBecomeReferencesAndBadCharactersBecomeReplacements) {
  struct Case {
    const char* name;
    std::string text;
    std::string escaped;
  } cases[] = {
      {"plain Hungarian", "Árvíztűrő tükörfúrógép", "Árvíztűrő tükörfúrógép"},
      {"all five", "<a href=\"x\">&'</a>", "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;"},
      {"references are not kept", "&amp; &#60;", "&amp;amp; &amp;#60;"},
      {"tab, line feed, carriage return stay", "a\tb\nc\rd", "a\tb\nc\rd"},
      {"other controls", std::string("a\0b\x1B[31m\x7F", 9), "a\uFFFDb\uFFFD[31m\x7F"},
      {"invalid UTF-8", "k\xE9p.jpg \xC3", "k\uFFFDp.jpg \uFFFD"},
      {"noncharacters", "x\uFFFEy\uFFFF", "x\uFFFDy\uFFFD"},
      {"beyond the BMP", "📚", "📚"},
  };
  for (const Case& c : cases) EXPECT_EQ(html_escape(c.text), c.escaped) << c.name;
}

}  // namespace
