#include "oldformats/any_document.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "reader/document_reader.h"
#include "testing/limited_child.h"
#include "testing/office_copies.h"
#include "testing/process_watch.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"
#include "testing/working_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char kWord97Opening[] = "A Word 97-2003 dokumentum nem nyitható meg: ";
const char kRtfOpening[] = "Az RTF dokumentum nem nyitható meg: ";
const char kResave[] =
    "Ha a Word vagy a LibreOffice meg tudja nyitni, mentsd el .docx formátumban, és próbáld újra.";

std::string failure_of(const std::string& path, const OfficeOptions& options = {}) {
  try {
    read_any_document_tables(path, options);
    return "(no failure)";
  } catch (const Failure& failure) {
    return failure.what();
  }
}

// Every test runs with TMPDIR in a folder of its own, which must be empty at the end: the
// scratch folders go however a conversion ends, and nothing LibreOffice started runs on.
class AnyDocumentTest : public testing::Test {
 protected:
  ~AnyDocumentTest() override {
    EXPECT_TRUE(fs::is_empty(temp.path())) << "a temporary file was left behind";
    EXPECT_EQ(processes_working_in(temp.path()), std::vector<std::string>());
  }

  // A stand-in for LibreOffice first on PATH that notes its start and its process id, runs
  // `body`, and leaves no .docx.
  void put_stand_in_on_path(const std::string& body) {
    std::string program = dir.touch("bin/soffice", "#!/bin/sh\necho $$ >> '" + dir.file("pids") +
                                                       "'\n" + body);
    ::chmod(program.c_str(), 0755);
    path_.emplace("PATH", dir.file("bin") + ":" + std::getenv("PATH"));
  }
  std::vector<int> stand_in_pids() {
    std::vector<int> pids;
    std::istringstream in(read_file(dir.file("pids")));
    for (int pid; in >> pid;) pids.push_back(pid);
    return pids;
  }

  // Made first, in the system's temporary folder: they outlive the test.
  const OldFormatDocuments& documents = old_format_documents();
  TempDir dir;
  TempDir temp;
  ScopedEnv tmpdir{"TMPDIR", temp.path().string()};

 private:
  std::optional<ScopedEnv> path_;
};

TEST_F(AnyDocumentTest, OldFormatsGiveTheTablesOfTheDocxTheyWereSavedFrom) {
  const CatalogueCopies& built = documents.built;
  const std::vector<Table> expected = read_document_tables(built.docx);
  ASSERT_EQ(expected.size(), 4u);
  // Names that a command line would take for options or split: a leading hyphen, blanks,
  // accents, given relative to the current folder.
  const std::string doc = "-könyvek listája 1998.doc";
  const std::string rtf = "--régi katalógus (ő).rtf";
  fs::copy_file(built.doc, dir.file(doc));
  fs::copy_file(built.rtf, dir.file(rtf));
  WorkingDir in_dir(dir.path());
  struct Case {
    std::string path;
    DocumentFormat format;
  } cases[] = {{doc, DocumentFormat::kWord97}, {rtf, DocumentFormat::kRtf}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::unique_ptr<TableDocument> document = open_any_document(c.path);
    EXPECT_EQ(document->format(), c.format);
    EXPECT_EQ(read_all_tables(*document), expected);
  }
  // LibreOffice's lock files went into the scratch folder, not beside the documents.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST_F(AnyDocumentTest, WithoutLibreOfficeTheRefusalAdvisesInstallingIt) {
  ScopedEnv path("PATH", dir.path().string());
  OfficeOptions nowhere;
  nowhere.program_folders.clear();
  const std::string install =
      "\nHa telepíted a LibreOffice Writert (apt install libreoffice-writer), a program "
      "közvetlenül is be tudja olvasni.";
  const std::string doc = documents.built.doc;
  const std::string rtf = documents.built.rtf;
  EXPECT_EQ(failure_of(doc, nowhere),
            kWord97Opening + doc +
                "\nEz egy régi, Word 97-2003 formátumú (.doc) dokumentum; a program csak .docx és "
                ".odt fájlt tud olvasni.\nNyisd meg a Wordben, és mentsd el .docx formátumban." +
                install);
  EXPECT_EQ(failure_of(rtf, nowhere),
            kRtfOpening + rtf +
                "\nEz egy RTF formátumú fájl, nem .docx dokumentum.\nNyisd meg a Wordben, és "
                "mentsd el .docx formátumban." +
                install);
}

TEST_F(AnyDocumentTest, AConversionPastTheTimeLimitIsEndedWithAllItStarted) {
  put_stand_in_on_path("sleep 300 &\necho $! >> '" + dir.file("pids") + "'\nwait\n");
  OfficeOptions options;
  options.time_limit = 1s;
  const std::string doc = documents.built.doc;
  EXPECT_EQ(failure_of(doc, options),
            kWord97Opening + doc +
                "\nA LibreOffice 1 másodperc alatt sem alakította át a dokumentumot, ezért a "
                "program leállította.\n" +
                kResave);
  ASSERT_EQ(stand_in_pids().size(), 2u);
  EXPECT_EQ(still_running(stand_in_pids()), std::vector<int>());
}

// The file information block of a Word document starts a sector with the bytes EC A5.
std::string without_file_information_block(std::string doc) {
  for (size_t at = 512; at + 512 <= doc.size(); at += 512) {
    if (doc.compare(at, 2, "\xEC\xA5") == 0) return doc.replace(at, 512, 512, '\0');
  }
  return doc;
}

TEST_F(AnyDocumentTest, PasswordProtectedAndDamagedDocumentsAreRefusedBeforeLibreOfficeStarts) {
  put_stand_in_on_path("exit 0\n");
  const std::string whole = read_file(documents.built.doc);
  const std::string damaged =
      "\nA fájl sérült: a Word 97-2003 dokumentum szerkezete hiányos vagy hibás (például csak "
      "egy része került át másoláskor), ezért nem alakítható át.\n" +
      std::string(kResave);
  struct Case {
    std::string path;
    std::string message;  // after the first line
  } cases[] = {
      {password_protected_doc(),
       "\nA dokumentum jelszóval védett (titkosított), ezért nem olvasható.\nNyisd meg a "
       "Wordben, szüntesd meg a jelszavas védelmet, és mentsd el .docx formátumban."},
      // Cut short, the file lost its directory, which comes last.
      {dir.touch("csonka.doc", whole.substr(0, whole.size() / 2)), damaged},
      {dir.touch("sérült.doc", without_file_information_block(whole)), damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(failure_of(c.path), kWord97Opening + c.path + c.message);
  }
  EXPECT_EQ(stand_in_pids(), std::vector<int>()) << "LibreOffice was started";
}

// However LibreOffice ends without a .docx, the failure names the file and says how it ended.
// A .docx left by a LibreOffice that reported a failure is not taken either.
TEST_F(AnyDocumentTest, EveryEndOfLibreOfficeWithoutADocxIsTold) {
  const std::string doc = documents.built.doc;
  const std::string leave_docx = "mkdir -p docx && cp '" + documents.built.docx +
                                 "' docx/dokumentum.docx\n";
  struct Case {
    std::string script;
    std::string cause;
  } cases[] = {
      {"exit 0\n",
       "A LibreOffice nem tudta átalakítani a dokumentumot: a fájl sérült, vagy nem érvényes Word "
       "97-2003 dokumentum."},
      {"exit 1\n",
       "A LibreOffice nem tudta átalakítani a dokumentumot: a fájl sérült, vagy nem érvényes Word "
       "97-2003 dokumentum."},
      {"exit 81\n", "A LibreOffice hibával állt le (kilépési kód: 81), és nem alakította át a "
                    "dokumentumot."},
      {"kill -SEGV $$\n", "A LibreOffice átalakítás közben váratlanul leállt (jelzés: 11)."},
      {leave_docx + "exit 1\n", "A LibreOffice hibával állt le (kilépési kód: 1), és nem "
                                "alakította át a dokumentumot."},
      {leave_docx + "kill -SEGV $$\n",
       "A LibreOffice átalakítás közben váratlanul leállt (jelzés: 11)."},
      // An empty .docx is no conversion either, whatever the reader would make of it.
      {"mkdir -p docx && : > docx/dokumentum.docx\nexit 0\n",
       "A LibreOffice nem tudta átalakítani a dokumentumot: a fájl sérült, vagy nem érvényes Word "
       "97-2003 dokumentum."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    put_stand_in_on_path(c.script);
    EXPECT_EQ(failure_of(doc), kWord97Opening + doc + "\n" + c.cause + "\n" + kResave);
  }
}

// A LibreOffice found but not started is named by the path that was tried, not the document's.
TEST_F(AnyDocumentTest, ALibreOfficeThatCannotStartIsNamed) {
  const std::string program = dir.touch("bin/soffice", "nem program");
  ::chmod(program.c_str(), 0755);
  ScopedEnv path("PATH", dir.file("bin"));
  const std::string doc = documents.built.doc;
  EXPECT_EQ(failure_of(doc), kWord97Opening + doc + "\nA LibreOffice nem indítható el (" +
                                 program + "): rendszerhiba: " + std::strerror(ENOEXEC) + ".");
}

// The user hears which document could not be converted, also when the folder for it cannot be
// made. Root could make it anywhere, so the child gives up root.
TEST_F(AnyDocumentTest, AScratchFolderThatCannotBeMadeIsToldUnderTheDocumentsName) {
  put_stand_in_on_path("exit 0\n");
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read |
                                  fs::perms::others_exec);
  const std::string closed = dir.file("zárt");
  fs::create_directory(closed);
  fs::permissions(closed, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const std::string doc = dir.file("katalógus.doc");
  fs::copy_file(documents.built.doc, doc);
  fs::permissions(doc, fs::perms::owner_read | fs::perms::others_read);
  ScopedEnv tmpdir("TMPDIR", closed);
  ChildLimits limits;
  limits.cpu_seconds = 20;
  limits.drop_to_user = kNobodyUser;
  ChildOutcome outcome = run_limited(
      [&] {
        read_any_document_tables(doc, {});
        return std::string("(no failure)");
      },
      limits);
  EXPECT_EQ(outcome.end, ChildEnd::kFailed) << outcome;
  EXPECT_EQ(outcome.message, kWord97Opening + doc +
                                 "\nAz átalakításhoz nem hozható létre ideiglenes mappa itt: " +
                                 closed + "; nincs hozzá jogosultság.");
}

TEST_F(AnyDocumentTest, ADocumentLibreOfficeCannotConvertIsRefusedByName) {
  const std::string rtf = dir.touch("hibás.rtf", std::string("{\\rtf1 \x00\x01\x02 {{{{", 16));
  EXPECT_EQ(failure_of(rtf), kRtfOpening + rtf +
                                 "\nA LibreOffice nem tudta átalakítani a dokumentumot: a fájl "
                                 "sérült, vagy nem érvényes RTF.\n" +
                                 kResave);
}

}  // namespace
