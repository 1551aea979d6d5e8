/*
 * Checks that a ConvertedDocument reads its tables from the .docx while speaking only of the
 * original file, and that the scratch folder it was given goes with it. scratch_with prepares the
 * folder and the .docx, so no conversion runs here.
 */
#include "oldformats/converted_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/failure.h"
#include "testing/docx_builder.h"
#include "testing/hostile_docx.h"

namespace {

namespace fs = std::filesystem;

// Only a name for the messages: the tables come from the .docx, so no such file has to exist.
const std::string kOriginal = "/könyvtár/régi katalógus.doc";

// The scratch folder with `write` making the .docx that LibreOffice would have left there.
std::unique_ptr<ScratchFolder> scratch_with(void (*write)(const std::string&), std::string& docx) {
  auto scratch = std::make_unique<ScratchFolder>();
  fs::create_directory(scratch->file("docx"));
  // The same place in the folder that convert_to_docx has LibreOffice write to.
  docx = scratch->file("docx/dokumentum.docx");
  write(docx);
  return scratch;
}

TEST(ConvertedDocumentTest, ReadsTheDocxAsTheOriginalFormatAndTakesItsFolderAlong) {
  std::string docx;
  auto scratch = scratch_with(
      [](const std::string& path) { write_docx(path, {{{"a", "b"}, {"c", "d"}}}); }, docx);
  // Noted before the move below, which leaves scratch null.
  const std::string folder = scratch->path();
  {
    ConvertedDocument document(kOriginal, DocumentFormat::kRtf, std::move(scratch), docx);
    EXPECT_EQ(document.format(), DocumentFormat::kRtf);
    EXPECT_EQ(read_all_tables(document), (std::vector<Table>{{{"a", "b"}, {"c", "d"}}}));
    EXPECT_TRUE(fs::exists(folder));
  }
  EXPECT_FALSE(fs::exists(folder));
}

// The reader's failures speak of the .docx in the scratch folder; the user hears of the original.
TEST(ConvertedDocumentTest, FailuresNameTheOriginalFileInItsFormatsWords) {
  struct Case {
    const char* name;
    void (*write)(const std::string&);
    const char* cause;
  } cases[] = {
      {"failing to open", hostile::write_plain_zip, "nincs benne Word dokumentum"},
      {"failing while read", hostile::write_entity_bomb, "DOCTYPE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string docx;
    auto scratch = scratch_with(c.write, docx);
    const std::string folder = scratch->path();
    // Stays if nothing is thrown, and then fails the check of the opening line.
    std::string message = "(no failure)";
    try {
      ConvertedDocument document(kOriginal, DocumentFormat::kWord97, std::move(scratch), docx);
      // Inside the same try as the constructor, since a failure must be reworded whether it comes
      // on opening or only on reading.
      read_all_tables(document);
    } catch (const Failure& failure) {
      message = failure.what();
    }
    EXPECT_EQ(message.rfind("A Word 97-2003 dokumentum nem nyitható meg: " + kOriginal + "\n", 0),
              0u)
        << message;
    EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    EXPECT_EQ(message.find(folder), std::string::npos) << message;
    // Holds also when the constructor throws: its already built members, the scratch folder among
    // them, are still destroyed.
    EXPECT_FALSE(fs::exists(folder));
  }
}

}  // namespace
