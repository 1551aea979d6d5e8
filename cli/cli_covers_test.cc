// --covers-to end to end: a folder that can be uploaded as it is.

#include <filesystem>
#include <map>
#include <set>

#include "testing/cli_test_support.h"

namespace {

namespace fs = std::filesystem;

// The cover names that the import file refers to.
std::set<std::string> image_names(const std::string& xml) {
  // The prefix is the fixed upload path in front of each image name, so the set holds bare file
  // names that can be compared with a folder listing. Books that share a cover give one name.
  const std::string prefix = "<imageURL><![CDATA[/components/com_booklibrary/covers/";
  std::set<std::string> names;
  for (size_t at = xml.find(prefix); at != std::string::npos; at = xml.find(prefix, at)) {
    at += prefix.size();
    names.insert(xml.substr(at, xml.find("]]></imageURL>", at) - at));
  }
  return names;
}

// The map sorts by file name, so a comparison does not depend on the order in which the system
// lists the folder.
std::map<std::string, std::string> folder_contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = read_text_file(entry.path().string());
  }
  return contents;
}

class CliCoversTest : public CliTest {
 protected:
  // Four books use three covers, since "Az ajtó" is there twice, so three files must be copied and
  // not four. Each file has its own content, which would reveal a copy under the wrong name.
  // Thumbs.db is no picture and must stay behind.
  void SetUp() override {
    cover("Az ajtó - Szabó Magda.jpg", "ajtó képe");
    cover("Abigél (borító).png", "abigél képe");
    cover("Tüskevár.JPG", "tüskevár képe");
    cover("Thumbs.db", "szemét");
    write_document({book_table("Szabó Magda", "Az ajtó", "Emerenc. ISBN: 111"),
                    book_table("Szabó Magda", "Abigél", "Vitay Georgina. ISBN: 333"),
                    book_table("Fekete István", "Tüskevár", "Nyár. ISBN: 444"),
                    book_table("Szabó Magda", "Az ajtó", "Második példány. ISBN: 111")});
  }
};

TEST_F(CliCoversTest, CopiesEveryCoverUnderTheNameTheImportFileUses) {
  std::map<std::string, std::string> originals = folder_contents(file("képek"));
  // Neither "feltöltés" nor the folder inside it exists yet, so the run has to create both levels.
  ProgramResult r = run({"--covers-to", "feltöltés/covers", "konyvek.docx", "képek"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "Sikeresen generálva: import.xml\n4 könyv feldolgozva.\n"
            "3 borítókép átmásolva ide: feltöltés/covers\n");
  std::map<std::string, std::string> copied = folder_contents(file("feltöltés/covers"));
  std::set<std::string> names;
  for (const auto& [name, content] : copied) names.insert(name);
  // This is what makes the folder fit for upload: its names are exactly those the import file
  // refers to, none missing and none extra.
  EXPECT_EQ(names, image_names(read_text_file(file("import.xml"))));
  EXPECT_EQ(copied, (std::map<std::string, std::string>{{"Az ajto - Szabo Magda.jpg", "ajtó képe"},
                                                        {"Abigel borito.png", "abigél képe"},
                                                        {"Tuskevar.JPG", "tüskevár képe"}}));
  // The source folder must be unchanged, with its accented names, because the covers are copied
  // and not moved or renamed.
  EXPECT_EQ(folder_contents(file("képek")), originals);

  // A second run finds every file in place and copies nothing.
  r = run({"--covers-to", "feltöltés/covers", "konyvek.docx", "képek"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("0 borítókép átmásolva ide: feltöltés/covers (3 már ott volt)\n"),
            std::string::npos)
      << r.out;
}

TEST_F(CliCoversTest, ADifferentFileOfTheSameNameStopsEverything) {
  // The name is the cleaned form of "Abigél (borító).png", so the clash only appears after
  // cleaning. Different content makes it a conflict; the same content would count as already in
  // place.
  dir_.touch("covers/Abigel borito.png", "egy másik kép");
  ProgramResult r = run({"--covers-to=covers", "konyvek.docx", "képek"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "A borítóképek nem másolhatók a(z) covers mappába:\n"
            "'Abigel borito.png': a mappában már van egy más tartalmú ilyen nevű fájl "
            "('Abigél (borító).png' kerülne a helyére).\n"
            "\n"
            "Egy kép sem lett átmásolva. Az XML fájl sem készült el.\n");
  // The other two covers had no clash, yet they are not copied either, and no import file appears.
  // Conflicts must therefore be found before the first file is written.
  EXPECT_EQ(folder_contents(file("covers")),
            (std::map<std::string, std::string>{{"Abigel borito.png", "egy másik kép"}}));
  EXPECT_FALSE(fs::exists(file("import.xml")));
}

}  // namespace
