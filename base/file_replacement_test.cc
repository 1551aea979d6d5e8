/*
 * Checks that a file is replaced whole or stays as it was, looking at the folder as well as the
 * content. The tests work in a fresh TempDir and call replace_file_contents, or FileReplacement
 * itself where commit must be left out. Comparing folder listings makes a forgotten temporary file
 * show up as an extra name. Cases that need a size limit or another user run in a child through
 * run_limited, whose outcome carries the failure text back.
 */
#include "base/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "testing/limited_child.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kOld = "régi tartalom, amelynek meg kell maradnia";

// A set, since directory_iterator gives the names in no fixed order and the tests compare whole
// listings.
std::set<std::string> entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

mode_t mode_of(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Only a Failure becomes text; another exception passes through and fails the test.
std::string failure_of(const std::function<void()>& code) {
  try {
    code();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "(no failure)";
}

// A disk that fills up part way: the child may write 4 KiB into any file, and the text is 64 KiB.
TEST(FileReplacement, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* name;
    const char* written;   // the name given to the writer
    const char* existing;  // the file that exists before, or null
  } cases[] = {
      {"existing file", "import.xml", "import.xml"},
      {"new file", "import.xml", nullptr},
      {"link to an existing file", "link.xml", "real.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.existing) dir.touch(c.existing, kOld);
    if (std::string(c.written) == "link.xml") fs::create_symlink("real.xml", dir.file("link.xml"));
    std::set<std::string> before = entries(dir.path());
    std::string path = dir.file(c.written);
    ChildLimits limits;
    limits.file_size = 4096;
    ChildOutcome outcome = run_limited(
        [&] {
          // All 64 KiB go to write in one call: the first 4096 bytes are taken, the next attempt
          // fails with EFBIG, and fail_write removes the temporary file before it throws.
          replace_file_contents(path, std::string(64 << 10, 'x'), "A próbafájl");
          return std::string("written");
        },
        limits);
    EXPECT_EQ(outcome.end, ChildEnd::kFailed) << outcome;
    EXPECT_EQ(outcome.message, "A próbafájl írása nem sikerült: " + path + "\na fájl túl nagy.\n" +
                                   (c.existing ? "A korábbi fájl változatlan maradt."
                                               : "A fájl nem jött létre."));
    EXPECT_EQ(entries(dir.path()), before);
    if (c.existing) {
      EXPECT_EQ(read_file(dir.file(c.existing)), kOld);
    }
  }
}

TEST(FileReplacement, AbandonedWithoutCommitLeavesTheOldFile) {
  TempDir dir;
  std::string path = dir.touch("import.xml", kOld);
  {
    // The inner scope ends the object before the content is checked: its destructor is what
    // removes the temporary file.
    FileReplacement file(path, "Az XML fájl");
    file.write("félig megírt");
    EXPECT_EQ(entries(dir.path()).size(), 2u) << "the text goes into a file beside the old one";
  }
  EXPECT_EQ(read_file(path), kOld);
  EXPECT_EQ(entries(dir.path()), std::set<std::string>{"import.xml"});
}

TEST(FileReplacement, ExistingFileKeepsItsPermissionsAndNewFileFollowsTheUmask) {
  TempDir dir;
  // 0755 has execute bits that a create with mode 0666 cannot give, so they can only come from the
  // old file.
  for (mode_t mode : {0640, 0604, 0755}) {
    SCOPED_TRACE(mode);
    std::string path = dir.touch("import.xml", kOld);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    replace_file_contents(path, "új", "Az XML fájl");
    EXPECT_EQ(read_file(path), "új");
    EXPECT_EQ(mode_of(path), mode);
  }
  // 0666 without the bits of 027 is 0640. The umask belongs to the whole process, so the old one
  // is put back before the check.
  mode_t umask = ::umask(027);
  replace_file_contents(dir.file("new.xml"), "új", "Az XML fájl");
  ::umask(umask);
  EXPECT_EQ(mode_of(dir.file("new.xml")), 0640u);
}

TEST(FileReplacement, LinkKeepsPointingToTheFileItReplaces) {
  TempDir dir;
  dir.touch("data/real.xml", kOld);
  fs::create_symlink("data/real.xml", dir.file("link.xml"));
  // A relative link counts from its own folder, so the missing file is made in data/, not where
  // the test was started.
  fs::create_symlink("data/missing.xml", dir.file("dangling.xml"));
  replace_file_contents(dir.file("link.xml"), "új", "Az XML fájl");
  replace_file_contents(dir.file("dangling.xml"), "másik", "Az XML fájl");
  EXPECT_TRUE(fs::is_symlink(dir.file("link.xml")));
  EXPECT_EQ(read_file(dir.file("data/real.xml")), "új");
  EXPECT_TRUE(fs::is_symlink(dir.file("dangling.xml")));
  EXPECT_EQ(read_file(dir.file("data/missing.xml")), "másik");
  EXPECT_EQ(entries(dir.file("data")), (std::set<std::string>{"missing.xml", "real.xml"}));
}

TEST(FileReplacement, WhatIsNotAPlainFileIsWrittenInPlace) {
  TempDir dir;
  // A device: replacing /dev/null would put a plain file in its place.
  replace_file_contents("/dev/null", "semmi", "Az XML fájl");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A pipe, as `-o /dev/stdout | program` gives.
  std::string fifo = dir.file("cső");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe for writing waits until someone opens it for reading, so the reader needs its
  // own thread. It sees the end of the pipe once commit closes the descriptor.
  std::thread reader([&] { received = read_file(fifo); });
  replace_file_contents(fifo, "a csövön át", "Az XML fájl");
  reader.join();
  EXPECT_EQ(received, "a csövön át");
  EXPECT_TRUE(fs::is_fifo(fifo));

  // Hard links: every name still sees one file.
  std::string first = dir.touch("first.xml", kOld);
  fs::create_hard_link(first, dir.file("second.xml"));
  // A rename would give the new text to first.xml alone, leaving second.xml with the old text and
  // a link count of 1.
  replace_file_contents(first, "új", "Az XML fájl");
  EXPECT_EQ(read_file(dir.file("second.xml")), "új");
  EXPECT_EQ(fs::hard_link_count(first), 2u);
}

// Permissions as an ordinary user sees them; as root the child gives root up first.
TEST(FileReplacement, ProtectionOfTheFileAndItsFolderIsRespected) {
  TempDir dir;
  // The child may run as another user, who must be able to pass through this folder.
  fs::permissions(dir.path(), fs::perms::all);
  dir.touch("open/readonly.xml", kOld);
  dir.touch("closed/writable.xml", kOld);
  fs::permissions(dir.file("open"), fs::perms::all);
  fs::permissions(dir.file("open/readonly.xml"), fs::perms::owner_read | fs::perms::others_read);
  fs::permissions(dir.file("closed"), fs::perms::owner_all | fs::perms::others_read |
                                          fs::perms::others_exec);
  fs::permissions(dir.file("closed/writable.xml"), fs::perms::all);
  ChildLimits as_nobody;
  as_nobody.drop_to_user = 65534;
  // Without root the child stays the owner of the files. The owner's write bit then has to go from
  // the folder, or the temporary file could be made there.
  if (::geteuid() != 0) {
    as_nobody.drop_to_user = -1;
    fs::permissions(dir.file("closed"), fs::perms::owner_write, fs::perm_options::remove);
  }

  std::string readonly = dir.file("open/readonly.xml");
  ChildOutcome refused = run_limited(
      [&] {
        replace_file_contents(readonly, "új", "Az XML fájl");
        return std::string("written");
      },
      as_nobody);
  EXPECT_EQ(refused.end, ChildEnd::kFailed) << refused;
  EXPECT_EQ(refused.message, "Az XML fájl nem hozható létre: " + readonly +
                                 "\nnincs hozzá jogosultság.");
  EXPECT_EQ(read_file(readonly), kOld);
  EXPECT_EQ(entries(dir.file("open")), std::set<std::string>{"readonly.xml"});

  // A writable file in a folder that takes no new file is written as before, in place.
  std::string writable = dir.file("closed/writable.xml");
  // Creating the temporary file fails with EACCES here, and the constructor falls back to
  // open_in_place.
  ChildOutcome written = run_limited(
      [&] {
        replace_file_contents(writable, "új", "Az XML fájl");
        return std::string("written");
      },
      as_nobody);
  EXPECT_EQ(written.end, ChildEnd::kReturned) << written;
  EXPECT_EQ(read_file(writable), "új");
  // The folder needs its write bit again before its file can be deleted.
  fs::permissions(dir.file("closed"), fs::perms::owner_all);
}

TEST(FileReplacement, UnopenableNamesGiveTheCreateFailure) {
  TempDir dir;
  dir.touch("folder/inside.txt");
  dir.touch("plain.txt");
  // The causes come from different steps: open itself for the empty name and the trailing slash,
  // stat for the folder and the file on the path, and the create of the temporary file for the
  // missing folder.
  struct Case {
    const char* name;
    std::string path;
    const char* cause;
  } cases[] = {
      {"empty name", "", "a fájl útvonalán szereplő mappa nem létezik."},
      {"a folder", dir.file("folder"), "ez a név egy mappa, nem fájl."},
      {"a folder with a slash", dir.file("folder") + "/", "ez a név egy mappa, nem fájl."},
      {"missing folder", dir.file("nincs/a.xml"), "a fájl útvonalán szereplő mappa nem létezik."},
      {"a file on the path", dir.file("plain.txt/a.xml"),
       "az útvonal egyik része nem mappa, hanem fájl."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failure_of([&] { replace_file_contents(c.path, "x", "A próbafájl"); }),
              "A próbafájl nem hozható létre: " + c.path + "\n" + c.cause);
  }
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"folder", "plain.txt"}));
  EXPECT_EQ(entries(dir.file("folder")), std::set<std::string>{"inside.txt"});
}

// stat already reports ELOOP for the two links, so the constructor fails before end_of_links
// counts any hops.
TEST(FileReplacement, LinkLoopIsACreateFailure) {
  TempDir dir;
  fs::create_symlink("b", dir.file("a"));
  fs::create_symlink("a", dir.file("b"));
  EXPECT_EQ(failure_of([&] { replace_file_contents(dir.file("a"), "x", "A próbafájl"); }),
            "A próbafájl nem hozható létre: " + dir.file("a") +
                "\ntúl sok szimbolikus link követi egymást (hurok).");
}

}  // namespace
