/*
 * Calls parse_options() directly with argument lists and touches no files. Accepted lines are
 * compared field by field, refused ones by the full text of their UsageError. Where a refusal is
 * expected, ADD_FAILURE() stands right after the call and is reached only if nothing was thrown;
 * an exception of another type escapes the catch and fails the test as well.
 */
#include "cli/options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Each case names the options in its own order or spelling but fills in every expected field, so a
// side effect on another field shows up too. In the double dash case "--check" becomes the folder
// and the check flag must stay false.
TEST(ParseOptions, ReadsPathsAndOptionsInAnyOrder) {
  struct Case {
    const char* name;
    Args args;
    // The folder is empty where --tables runs without one, and the output is the default
    // "import.xml" wherever no option sets it.
    std::string docx, folder, output;
    // Written as {} in the cases, this means that the option was not given, which is not the same
    // as an empty value.
    std::optional<std::string> covers_to;
    bool check, report, tables;
  } cases[] = {
      {"defaults", {"k.docx", "képek"}, "k.docx", "képek", "import.xml", {}, false, false, false},
      {"-o", {"-o", "ki.xml", "k.docx", "képek"}, "k.docx", "képek", "ki.xml", {}, false, false,
       false},
      {"glued -o", {"k.docx", "-oki.xml", "képek"}, "k.docx", "képek", "ki.xml", {}, false, false,
       false},
      {"--output=", {"k.docx", "képek", "--output= a b.xml "}, "k.docx", "képek", " a b.xml ", {},
       false, false, false},
      {"value starting with a dash", {"--output", "-x.xml", "k.docx", "képek"}, "k.docx", "képek",
       "-x.xml", {}, false, false, false},
      {"empty output kept for the writer to refuse", {"-o", "", "k.docx", "képek"}, "k.docx",
       "képek", "", {}, false, false, false},
      {"report and covers", {"--report", "--covers-to", "borítók", "k.docx", "képek"}, "k.docx",
       "képek", "import.xml", "borítók", false, true, false},
      {"--covers-to=", {"--covers-to=b/", "k.docx", "képek"}, "k.docx", "képek", "import.xml",
       "b/", false, false, false},
      {"check with report", {"--check", "k.docx", "képek", "--report"}, "k.docx", "képek",
       "import.xml", {}, true, true, false},
      {"tables without folder", {"--tables", "k.docx"}, "k.docx", "", "import.xml", {}, false,
       false, true},
      {"double dash", {"--", "-k.docx", "--check"}, "-k.docx", "--check", "import.xml", {}, false,
       false, false},
      {"paths kept with their blanks", {" k.docx", "képek "}, " k.docx", "képek ", "import.xml",
       {}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliOptions o = parse_options(c.args);
    EXPECT_EQ(o.docx_path, c.docx);
    EXPECT_EQ(o.image_folder, c.folder);
    EXPECT_EQ(o.output_file, c.output);
    // Comparing two optionals checks presence and value at once, so an unexpected empty string
    // would not pass for an absent option.
    EXPECT_EQ(o.covers_to, c.covers_to);
    EXPECT_EQ(o.check, c.check);
    EXPECT_EQ(o.report, c.report);
    EXPECT_EQ(o.tables, c.tables);
  }
}

TEST(ParseOptions, ReportHtmlNamesThePageWithOrWithoutCheck) {
  // The argument after the option is its value even when it starts with a dash, so "-r.html" is
  // not refused as an unknown option.
  EXPECT_EQ(parse_options({"--report-html", "-r.html", "k.docx", "képek"}).report_html, "-r.html");
  // The option stands between the two operands, which must still be told apart by their order
  // alone, and the blank in its value must survive.
  CliOptions check = parse_options({"--check", "k.docx", "--report-html=a b.html", "képek"});
  EXPECT_EQ(check.report_html, "a b.html");
  EXPECT_TRUE(check.check);
  EXPECT_EQ(check.image_folder, "képek");
  EXPECT_EQ(parse_options({"k.docx", "képek"}).report_html, std::nullopt);
}

TEST(ParseOptions, HelpAndVersionWinOverEverythingElse) {
  // There are no operands here, which would be refused without the help option.
  EXPECT_TRUE(parse_options({"-h"}).help);
  // Without --help this line would fail twice: --check cannot go with -o, and the folder is
  // missing.
  EXPECT_TRUE(parse_options({"k.docx", "--help", "--check", "-o", "x"}).help);
  EXPECT_TRUE(parse_options({"--version"}).version);
}

// Some cases break more than one rule, so the expected reason also fixes the order of the checks.
// "--tables --report a" must complain about the other option, although one operand is enough
// there.
TEST(ParseOptions, RefusesCommandLinesThatCannotRun) {
  struct Case {
    const char* name;
    Args args;
    // Compared as a whole and not as a part, so a change in the wording of a message has to be
    // made here as well.
    std::string reason;
  } cases[] = {
      {"nothing", {}, "hiányzik a dokumentum és a képek mappája."},
      {"no folder", {"k.docx"}, "hiányzik a képek mappája."},
      {"three operands", {"a", "b", "c"}, "túl sok argumentum."},
      {"unknown option", {"--kimenet", "a", "b"}, "ismeretlen kapcsoló: --kimenet"},
      {"-o without value", {"a", "b", "-o"}, "a(z) -o kapcsolóhoz érték kell."},
      {"--covers-to without value", {"a", "b", "--covers-to"},
       "a(z) --covers-to kapcsolóhoz érték kell."},
      {"output twice", {"-o", "x", "--output=y", "a", "b"},
       "a(z) --output kapcsoló kétszer szerepel."},
      {"check writes nothing", {"--check", "-o", "x", "a", "b"},
       "a --check nem ír fájlt, így a --output és a --covers-to nem adható meg vele."},
      {"check copies nothing", {"--check", "--covers-to", "d", "a", "b"},
       "a --check nem ír fájlt, így a --output és a --covers-to nem adható meg vele."},
      {"tables alone", {"--tables", "--report", "a"},
       "a --tables mellett nem adható meg más kapcsoló."},
      {"tables without document", {"--tables"}, "hiányzik a dokumentum."},
      {"tables without a page", {"--tables", "--report-html", "r.html", "a"},
       "a --tables mellett nem adható meg más kapcsoló."},
      {"--report-html without value", {"a", "b", "--report-html"},
       "a(z) --report-html kapcsolóhoz érték kell."},
      {"two pages", {"--report-html=x", "--report-html", "y", "a", "b"},
       "a(z) --report-html kapcsoló kétszer szerepel."},
      {"empty document path", {"", "képek"},
       "a dokumentum és a képek mappája nem lehet üres."},
      {"empty folder", {"k.docx", ""}, "a dokumentum és a képek mappája nem lehet üres."},
  };
  // The empty operands at the end of the list count as operands, so those lines pass the count
  // check and are refused by the last one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      parse_options(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(std::string(error.what()), c.reason);
    }
  }
}

// How many connections an upload opens: a number from 1 to 16, only beside --upload.
TEST(ParseOptions, ConnectionsIsANumberOfAFewForAnUpload) {
  // The address has to be well formed, since the accepted lines below also go through the check of
  // the upload.
  const std::string upload = "--upload=sftp://anna@tarhely.hu/www";
  // The two ends of the range, once with a separate value and once with '='.
  EXPECT_EQ(parse_options({upload, "--connections", "1", "a", "b"}).connections, 1);
  EXPECT_EQ(parse_options({upload, "--connections=16", "a", "b"}).connections, 16);
  // Left out, the number stays unset and is not filled with a default, so the caller can tell the
  // difference.
  EXPECT_FALSE(parse_options({upload, "a", "b"}).connections.has_value());
  // Each value fails for its own reason: "0" and "17" are numbers just outside the range, "-2" and
  // "négy" contain something other than digits, and the last is empty.
  struct Case {
    const char* value;
    std::string reason;
  } cases[] = {
      {"0", "a(z) --connections értéke 1 és 16 közötti egész szám lehet, nem '0'."},
      {"17", "a(z) --connections értéke 1 és 16 közötti egész szám lehet, nem '17'."},
      {"-2", "a(z) --connections értéke 1 és 16 közötti egész szám lehet, nem '-2'."},
      {"négy", "a(z) --connections értéke 1 és 16 közötti egész szám lehet, nem 'négy'."},
      {"", "a(z) --connections értéke 1 és 16 közötti egész szám lehet, nem ''."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    try {
      // "-2" reaches the number check because a separate value may start with a dash; otherwise it
      // would be reported as an unknown option.
      parse_options({upload, "--connections", c.value, "a", "b"});
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(std::string(error.what()), c.reason);
    }
  }
  try {
    // The number itself is fine, so this refusal comes after the loop, once it is known that no
    // --upload was given.
    parse_options({"--connections=2", "a", "b"});
    ADD_FAILURE() << "accepted without an upload";
  } catch (const UsageError& error) {
    EXPECT_EQ(std::string(error.what()), "a(z) --connections csak a --upload mellett adható meg.");
  }
}

}  // namespace
