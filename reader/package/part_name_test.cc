/*
 * Runs a table of targets through the resolver, each beside the entry name it must give, so a new
 * case needs just a new row.
 */
#include "reader/package/part_name.h"

#include <gtest/gtest.h>

namespace {

TEST(ResolvePackageTargetTest, ResolvesAgainstThePackageRoot) {
  struct Case {
    const char* target;
    const char* entry;
  } cases[] = {
      {"word/document.xml", "word/document.xml"},
      {"/word/document.xml", "word/document.xml"},
      {"./word/./document.xml", "word/document.xml"},
      {"word/../main/doc.xml", "main/doc.xml"},
      {"../../doc.xml", "doc.xml"},  // never above the root
      {"word//document.xml", "word/document.xml"},
      {"word\\document.xml", "word/document.xml"},
      {"word/my%20doc%2Exml", "word/my doc.xml"},
      {"word/%C3%A9.xml", "word/\xC3\xA9.xml"},
      {"word/100%.xml", "word/100%.xml"},  // a bare percent sign stays
      {"word/%zz.xml", "word/%zz.xml"},
      {"word/document.xml#part", "word/document.xml"},
      {"/", ""},
      {"", ""},
      {"..", ""},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the printed target tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(resolve_package_target(c.target), c.entry) << c.target;
}

}  // namespace
