/*
 * Checks which outputs check_output_spares_inputs refuses and the exact message it gives. One
 * temporary folder holds two documents, a picture and an earlier import file, and each row names
 * the document being read and the output wanted. The folder is passed as the cover folder in every
 * row, so only the document, its format and the output vary.
 */
#include "conversion/output_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "base/failure.h"
#include "testing/temp_dir.h"

namespace {

// Turns the throw into a value: the message when the check refuses, nullopt when it returns.
std::optional<std::string> refusal(const std::string& document, DocumentFormat format,
                                   const std::string& folder, const std::string& output) {
  try {
    check_output_spares_inputs(document, format, folder, output);
  } catch (const Failure& f) {
    return std::string(f.what());
  }
  return std::nullopt;
}

TEST(OutputGuard, RefusesTheDocumentAndPictureNamesAmongThePictures) {
  TempDir dir;
  const std::string word = dir.touch("minden/katalogus.docx", "PK");
  const std::string odt = dir.touch("minden/katalogus.odt", "PK");
  const std::string folder = dir.file("minden");
  dir.touch("minden/Abigél.jpg", "kép");
  dir.touch("minden/import.xml", "előző futás");
  // The link lies outside the cover folder under another name, so only following it to its target
  // can reveal the document.
  std::filesystem::create_symlink(word, dir.file("link.docx"));
  const std::string kPrefix = "Az XML fájl nem hozható létre: ";
  struct Case {
    const char* name;
    // The document this row reads, the only one protected: with the .odt here, writing over
    // katalogus.docx in the same folder is allowed, since .docx is no picture extension.
    std::string document;
    DocumentFormat format;
    std::string output;
    // The full text is expected, not just a refusal, because an existing picture and a new picture
    // name are refused with different causes.
    std::optional<std::string> refusal;
  } cases[] = {
      {"the Word document", word, DocumentFormat::kWord, word,
       kPrefix + word + "\nez maga a Word dokumentum, amelyből a program olvas; válassz más nevet."},
      {"the OpenDocument text", odt, DocumentFormat::kOpenDocument, odt,
       kPrefix + odt +
           "\nez maga az OpenDocument dokumentum, amelyből a program olvas; válassz más nevet."},
      {"the document through a link", word, DocumentFormat::kWord, dir.file("link.docx"),
       kPrefix + dir.file("link.docx") +
           "\nez maga a Word dokumentum, amelyből a program olvas; válassz más nevet."},
      {"a picture of the folder", word, DocumentFormat::kWord, folder + "/Abigél.jpg",
       kPrefix + folder + "/Abigél.jpg" +
           "\nez a borítóképek mappájának egy meglévő eleme; válassz más nevet."},
      {"a new picture name in the folder", word, DocumentFormat::kWord, folder + "/új.PNG",
       kPrefix + folder + "/új.PNG" +
           "\na borítóképek mappájába nem kerülhet képnek látszó nevű fájl; válassz más nevet."},
      {"an earlier import file in the folder", word, DocumentFormat::kWord,
       folder + "/import.xml", std::nullopt},
      {"a new import file in the folder", word, DocumentFormat::kWord, folder + "/új.xml",
       std::nullopt},
      {"another document in the folder", odt, DocumentFormat::kOpenDocument,
       folder + "/katalogus.docx", std::nullopt},
      {"a picture name elsewhere", word, DocumentFormat::kWord, dir.file("Abigél.jpg"),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal(c.document, c.format, folder, c.output), c.refusal);
  }
}

}  // namespace
