#include "oldformats/word97_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testing/compound_file.h"
#include "testing/limited_child.h"
#include "testing/office_copies.h"
#include "testing/temp_dir.h"

namespace {

// The start of a file information block: the magic number, nFib, the flags at 0x0A, and the
// counts of the two arrays that follow (csw at 0x20 and cslw at 0x3E, as Word 97 writes them).
std::string fib(uint16_t ident, uint16_t flags, uint16_t word_count = 0x0E) {
  std::string block(64, '\0');
  block[0] = static_cast<char>(ident & 0xFF);
  block[1] = static_cast<char>(ident >> 8);
  block[2] = '\xC1';
  block[0x0A] = static_cast<char>(flags & 0xFF);
  block[0x0B] = static_cast<char>(flags >> 8);
  block[0x20] = static_cast<char>(word_count);
  block[0x3E] = 0x16;
  return block + "Egri csillagok";
}

std::string word_file(const std::string& word_document) {
  return compound_file({{"WordDocument", word_document}, {"1Table", "tábla"}});
}

TEST(Word97FileTest, TellsEncryptedAndBrokenDocumentsApart) {
  TempDir dir;
  const std::string word = word_file(fib(0xA5EC, 0));  // its WordDocument stream comes last
  // A stream shorter than the header's cutoff lives in the mini stream, which is not looked into:
  // its sector number is no sector of the file.
  std::string in_mini_stream = word;
  in_mini_stream.replace(0x38, 4, std::string("\x00\x20\x00\x00", 4));  // 8192 bytes
  struct Case {
    const char* name;
    std::string bytes;
    Word97State state;
  } cases[] = {
      {"Word 97", word_file(fib(0xA5EC, 0x1200)), Word97State::kPlain},
      {"Word 95", word_file(fib(0xA5DC, 0)), Word97State::kPlain},
      {"encrypted", word_file(fib(0xA5EC, 0x1300)), Word97State::kEncrypted},
      {"no file information block", word_file(std::string(64, 'x')), Word97State::kDamaged},
      {"a block cut after its start", word_file(fib(0xA5EC, 0, 0)), Word97State::kDamaged},
      {"cut after the header", word_file(fib(0xA5EC, 0)).substr(0, 600), Word97State::kDamaged},
      {"the WordDocument stream cut short", word.substr(0, word.size() - 100),
       Word97State::kDamaged},
      {"no WordDocument stream", compound_file({{"1Table", "tábla"}}), Word97State::kNoWordStream},
      {"a WordDocument stream in the mini stream", in_mini_stream, Word97State::kUnknown},
      {"no compound file", "{\\rtf1 nem az}", Word97State::kDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inspect_word97_file(dir.touch("k.doc", c.bytes)), c.state);
  }
}

// A chain that loops is cut off. In a child, so that a loop that is not cut off fails the test
// instead of holding the run.
TEST(Word97FileTest, ADirectoryThatLoopsIsDamaged) {
  TempDir dir;
  std::string looping = compound_file({{"1Table", "tábla"}});
  // The directory's only sector, sector 1, is followed by itself in the table in sector 0.
  looping.replace(512 + 4, 4, std::string("\x01\x00\x00\x00", 4));
  const std::string path = dir.touch("k.doc", looping);
  ChildLimits limits;
  limits.cpu_seconds = 10;
  ChildOutcome outcome = run_limited(
      [&] { return std::to_string(static_cast<int>(inspect_word97_file(path))); }, limits);
  EXPECT_EQ(outcome.end, ChildEnd::kReturned) << outcome;
  EXPECT_EQ(outcome.message, std::to_string(static_cast<int>(Word97State::kDamaged)));
}

TEST(Word97FileTest, ReadsTheDocumentsLibreOfficeSaves) {
  EXPECT_EQ(inspect_word97_file(old_format_documents().example.doc), Word97State::kPlain);
  EXPECT_EQ(inspect_word97_file(old_format_documents().built.doc), Word97State::kPlain);
  EXPECT_EQ(inspect_word97_file(password_protected_doc()), Word97State::kEncrypted);
}

}  // namespace
