// Cover folders and output files that are hostile or unusable: huge, badly named, looping,
// unreadable, full or read-only. Each conversion runs in a limited child process, as the window
// would run it, and must end in a result or in a Failure that names the place.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "base/utf8.h"
#include "conversion/book_extraction.h"
#include "conversion/conversion.h"
#include "testing/hostile_docx.h"
#include "testing/limited_child.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMiB = size_t{1} << 20;
constexpr int kNobody = 65534;

// A folder with a good one-book document and an empty cover folder, open to every user so that a
// child that gave up root can still read the document.
class Places : public ::testing::Test {
 protected:
  Places() {
    fs::permissions(dir_.path(), fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    hostile::write_document(docx_, {{hostile::book_table()}});
    fs::permissions(docx_, fs::perms::owner_read | fs::perms::owner_write |
                               fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(covers_);
  }

  void add_cover() { dir_.touch(std::string("borítók/") + hostile::kBookCover); }

  // process_docx_table in a child; a normal result is reported as "<count>: <image>".
  ChildOutcome extract(const std::string& covers, ChildLimits limits = {}) {
    if (limits.extra_memory == 0) limits.extra_memory = 200 * kMiB;
    return run_limited(
        [&] {
          Books books = process_docx_table(docx_, covers);
          return std::to_string(books.size()) + ": " + (books.empty() ? "" : books[0].image);
        },
        limits);
  }

  ChildOutcome convert(const std::string& output, ChildLimits limits = {}) {
    limits.extra_memory = 200 * kMiB;
    return run_limited(
        [&] { return std::to_string(convert_catalogue(docx_, covers_, output)); }, limits);
  }

  TempDir dir_;
  std::string docx_ = dir_.file("konyvek.docx");
  std::string covers_ = dir_.file("borítók");
};

const std::string kNoCover = std::string("Hiba a(z) 1. táblázatnál!\n\nNem található megfelelő kép ") +
                             "a következő könyvhöz:\n'" + hostile::kBookTitle +
                             "'\n\nKérlek, ellenőrizd a képek mappáját!";

TEST_F(Places, FolderOfTwoHundredThousandEntries) {
  for (int i = 0; i < 200'000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/kep_%06d.jpg", i);
    int fd = ::open((covers_ + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    if (i == 123'456) add_cover();
  }
  ChildOutcome outcome = extract(covers_);
  ASSERT_EQ(outcome.end, ChildEnd::kReturned) << outcome;
  EXPECT_EQ(outcome.message, std::string("1: ") + hostile::kBookCover);
}

TEST_F(Places, NamesThatAreNotUtf8BecomeValidText) {
  // The only cover candidate has stray bytes in its name; it still matches by its letters.
  dir_.touch("borítók/Egri csillagok \xff\xfe.jpg");
  dir_.touch("borítók/\xc3\x28\xa0\xa1.png");
  ChildOutcome outcome = extract(covers_);
  ASSERT_EQ(outcome.end, ChildEnd::kReturned) << outcome;
  EXPECT_EQ(sanitize_utf8(outcome.message), outcome.message);
  EXPECT_EQ(outcome.message.substr(0, 3), "1: ");
}

TEST_F(Places, SymbolicLinkLoops) {
  add_cover();
  // Names chosen so that none of them could be taken for the cover.
  fs::create_symlink("hurok_b", covers_ + "/hurok_a");
  fs::create_symlink("hurok_a", covers_ + "/hurok_b");
  fs::create_symlink("onmaga", covers_ + "/onmaga");
  fs::create_symlink("..", covers_ + "/fel");
  ChildOutcome inside = extract(covers_);
  ASSERT_EQ(inside.end, ChildEnd::kReturned) << inside;
  EXPECT_EQ(inside.message, std::string("1: ") + hostile::kBookCover);

  // A folder path that loops cannot be looked at, so it counts as missing: no cover is found, and
  // the hint says why.
  fs::create_symlink("hurok", dir_.file("hurok"));
  for (std::string folder : {dir_.file("hurok"), dir_.file("hurok/borítók"), covers_ + "/hurok_a"}) {
    SCOPED_TRACE(folder);
    ChildOutcome looping = extract(folder);
    ASSERT_EQ(looping.end, ChildEnd::kFailed) << looping;
    EXPECT_EQ(looping.message,
              kNoCover +
                  "\nTipp: a képek mappájának útja szimbolikus link, amely nem vezet létező "
                  "mappához: " + folder);
  }
}

TEST_F(Places, UnreadableFolderFailsNamingIt) {
  add_cover();
  fs::permissions(covers_, fs::perms::none);
  // Root reads any folder; the child gives up root so that the permission applies.
  ChildLimits limits;
  limits.drop_to_user = kNobody;
  ChildOutcome outcome = extract(covers_, limits);
  fs::permissions(covers_, fs::perms::owner_all);
  ASSERT_EQ(outcome.end, ChildEnd::kFailed) << outcome;
  EXPECT_EQ(outcome.message, "A képek mappája nem olvasható: " + covers_ +
                                 "\nnincs jogosultság a mappa olvasásához.");
}

TEST_F(Places, OutputsThatCannotBeWritten) {
  add_cover();
  fs::create_directory(dir_.file("csak_olvasható"));
  fs::permissions(dir_.file("csak_olvasható"), fs::perms::owner_read | fs::perms::owner_exec |
                                                    fs::perms::others_read |
                                                    fs::perms::others_exec);
  struct Case {
    std::string name, output, message_start;
  } cases[] = {
      {"full disk", "/dev/full", "Az XML fájl írása nem sikerült: /dev/full\n"},
      {"read-only folder", dir_.file("csak_olvasható/import.xml"),
       "Az XML fájl nem hozható létre: " + dir_.file("csak_olvasható/import.xml") + "\n"},
      {"a folder", covers_, "Az XML fájl nem hozható létre: " + covers_ + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildLimits limits;
    limits.drop_to_user = kNobody;
    ChildOutcome outcome = convert(c.output, limits);
    ASSERT_EQ(outcome.end, ChildEnd::kFailed) << outcome;
    EXPECT_EQ(outcome.message.substr(0, c.message_start.size()), c.message_start) << outcome;
  }
  EXPECT_FALSE(fs::exists(dir_.file("csak_olvasható/import.xml")));
  EXPECT_TRUE(fs::is_directory(covers_));
}

TEST_F(Places, FailedRunLeavesAnEarlierOutputAlone) {
  std::string output = dir_.touch("import.xml", "az előző futás eredménye");
  ChildOutcome outcome = convert(output);  // no cover in the folder
  ASSERT_EQ(outcome.end, ChildEnd::kFailed) << outcome;
  EXPECT_EQ(outcome.message, kNoCover + "\nTipp: a képek mappája üres: " + covers_);
  EXPECT_EQ(read_file(output), "az előző futás eredménye");
}

// The document and the pictures keep their contents whatever the output name says.
TEST_F(Places, OutputNamingTheDocumentOrACoverLeavesThemAlone) {
  add_cover();
  std::string cover = covers_ + "/" + hostile::kBookCover;
  std::ofstream(cover, std::ios::binary) << "JPEG";
  fs::create_symlink(docx_, dir_.file("link.docx"));
  fs::create_symlink(covers_, dir_.file("képek"));
  std::string document = read_file(docx_);
  for (std::string output : {docx_, dir_.file("link.docx"), cover,
                             dir_.file("képek/") + hostile::kBookCover}) {
    SCOPED_TRACE(output);
    ChildOutcome outcome = convert(output);
    ASSERT_EQ(outcome.end, ChildEnd::kFailed) << outcome;
    EXPECT_EQ(outcome.message.rfind("Az XML fájl nem hozható létre: " + output + "\n", 0), 0u);
    EXPECT_EQ(read_file(docx_), document);
    EXPECT_EQ(read_file(cover), "JPEG");
  }
  // A new file in the cover folder replaces nothing.
  ChildOutcome outcome = convert(covers_ + "/import.xml");
  EXPECT_EQ(outcome.end, ChildEnd::kReturned) << outcome;
}

// An output named without a folder, or by a path that climbs out and back, is read against the
// working directory: run from inside the cover folder, such a name still names an existing
// picture there, and from the document's folder the document itself.
TEST_F(Places, RelativeOutputNamesAreCheckedAgainstTheWorkingDirectory) {
  add_cover();
  std::string picture = dir_.touch("borítók/borito.jpg", "JPEG");
  std::string document = read_file(docx_);
  struct Case {
    std::string working_dir, output;
  } cases[] = {
      {covers_, "borito.jpg"},
      {covers_, "./borito.jpg"},
      {covers_, "../borítók/borito.jpg"},
      {dir_.path().string(), "konyvek.docx"},
      {dir_.path().string(), "./konyvek.docx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.working_dir + " : " + c.output);
    ChildOutcome outcome = run_limited(
        [&] {
          fs::current_path(c.working_dir);
          return std::to_string(convert_catalogue(docx_, covers_, c.output));
        },
        {});
    ASSERT_EQ(outcome.end, ChildEnd::kFailed) << outcome;
    EXPECT_EQ(outcome.message.rfind("Az XML fájl nem hozható létre: " + c.output + "\n", 0), 0u)
        << outcome;
    EXPECT_EQ(read_file(picture), "JPEG");
    EXPECT_EQ(read_file(docx_), document);
  }
}

}  // namespace
