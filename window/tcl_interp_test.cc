#include "window/tcl_interp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/failure.h"
#include "testing/temp_dir.h"
#include "testing/xvfb.h"

namespace {

class InterpTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ensure_display(); }
  Interp interp;
};

// Texts that a script string would run or mangle, and that Tcl keeps in a modified form.
const std::string kHostileTexts[] = {
    "[exec touch pwned]",
    "$env(HOME) $tcl_version",
    "{unbalanced",
    "} {",
    "back\\slash\\n\\",
    "\"quoted\" 'single'",
    "; puts hello",
    "a\0b\xF0\x9F\x93\x9A",  // NUL and a book, U+1F4DA
    std::string("nul\0inside", 10),
    "Árvíztűrő tükörfúrógép 📚𝔸",
    "line\nfeed\ttab",
    "",
    " ",
};

TEST_F(InterpTest, TextPassesThroughCallsAndVariablesUnchanged) {
  TempDir dir;
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  for (const std::string& text : kHostileTexts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(interp.call({"set", "value", text}), text);
    EXPECT_EQ(interp.get_var("value"), text);
    interp.set_var("other", text);
    EXPECT_EQ(interp.call({"set", "other"}), text);
    // As a word of a command that evaluates nothing, the text is data.
    EXPECT_EQ(interp.call({"lindex", interp.call({"list", text}), "0"}), text);
  }
  std::filesystem::current_path(before);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
}

TEST_F(InterpTest, WordsAreDataNotScript) {
  // One character, and a word that would be two words and a command in a script.
  EXPECT_EQ(interp.call({"string", "length", "\xC3\xA1"}), "1");
  EXPECT_EQ(interp.call({"llength", "{a b} [c]"}), "2");
}

TEST_F(InterpTest, ErrorsBecomeFailuresWithTclsText) {
  try {
    interp.call({"image", "create", "photo", "-file", "/no/such/picture.png"});
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "couldn't open \"/no/such/picture.png\": no such file or directory");
  }
  EXPECT_THROW(interp.get_var("never_set"), Failure);
}

TEST_F(InterpTest, SendIsGoneAndArgvIsEmpty) {
  EXPECT_EQ(interp.call({"info", "commands", "send"}), "");
  EXPECT_EQ(interp.get_var("argv"), "");
  EXPECT_EQ(interp.get_var("argc"), "0");
}

}  // namespace
