/*
 * Checks the text of the import file byte for byte, then how that text reaches the disk and what
 * stays there when writing fails. The text tests compare with literals spelled out here; several
 * save tests then take import_xml_text as their expectation, so they rely on the text tests to
 * catch a wrong format. Saves that need a file size limit or another user run in a child through
 * run_limited, whose outcome carries the returned string or the message of the Failure. The
 * parent, under neither restriction, then looks at what is left in the folder.
 */
#include "conversion/import_xml.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "testing/limited_child.h"
#include "testing/temp_dir.h"

namespace {

// Sets only what the callers vary; the other fields keep their defaults, and a test that needs one
// sets it afterwards, as with books[0].isbn. With no image given, imageURL is the bare covers
// path.
Book short_book(std::string author, std::string title, std::string image = "") {
  Book book;
  book.author = std::move(author);
  book.title = std::move(title);
  book.image = std::move(image);
  return book;
}

// Spelled out again instead of shared with import_xml.cc, so that a change to the head there fails
// here.
const char kOpening[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<data>\n"
    "  <version>6.4.1 Free</version>\n"
    "  <books>\n";
// No line feed follows the last tag, and the tests hold the writers to that.
const char kClosing[] =
    "  </books>\n"
    "</data>";

// With no books the loop adds nothing: four lines of head are followed directly by two of tail,
// and the books element is still written.
TEST(ImportXmlText, EmptyListIsExactlySixLines) {
  EXPECT_EQ(import_xml_text({}),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<data>\n"
            "  <version>6.4.1 Free</version>\n"
            "  <books>\n"
            "  </books>\n"
            "</data>");
}

// Only "]]>" is altered inside a CDATA value; ampersands, angle brackets, quotes and a carriage
// return pass through as they are. In "]]]>>" the first match starts at the second bracket, so one
// bracket is copied, the split "]]]]><![CDATA[>" follows and the last '>' ends the value: five
// brackets in a row in the expected text. A value that is just "]]>" gives the split alone.
TEST(ImportXmlText, WritesEveryValueVerbatimAndSplitsOnlyCdataEnds) {
  // Designated initializers must follow the order in which Book declares its fields, which is not
  // the order of the elements in the file: there title comes before authors, and the description
  // comes late, as comment.
  Books books = {
      {.author = "Szabó Magda",
       .title = "Az ajtó",
       .isbn = "9789631433282",
       .description = "Egy írónő és házvezetőnője, Emerenc története.",
       .manu = "Európa Könyvkiadó",
       .editi = "3. kiadás",
       .image = "Az ajto.jpg"},
      {.author = "Tom & Jerry <szerk.>",
       .title = "Mi az a ]]> jel? ]]]>>",
       .isbn = "",
       .description = "Első bekezdés.\nMásodik\r\nsor\tfüllel, \"idézőjel\" és 'aposztróf'",
       .manu = "",
       .editi = "",
       .image = "konyv-1_b.png"},
      {.author = "Ismeretlen",
       .title = "Csillagok 📚 és 𝔘 betűk ŐŰőű",
       .isbn = "１２３",
       .description = "",
       .manu = "a]]>b",
       .editi = "]]>",
       .image = ""},
  };
  std::string expected = std::string(kOpening) +
      "    <book>\n"
      "      <isbn>9789631433282</isbn>\n"
      "      <title><![CDATA[Az ajtó]]></title>\n"
      "      <authors><![CDATA[Szabó Magda]]></authors>\n"
      "      <manufacturer><![CDATA[Európa Könyvkiadó]]></manufacturer>\n"
      "      <edition><![CDATA[3. kiadás]]></edition>\n"
      "      <imageURL><![CDATA[/components/com_booklibrary/covers/Az ajto.jpg]]></imageURL>\n"
      "      <language>English</language>\n"
      "      <comment><![CDATA[Egy írónő és házvezetőnője, Emerenc története.]]></comment>\n"
      "      <published>1</published>\n"
      "      <approved>1</approved>\n"
      "    </book>\n"
      "    <book>\n"
      "      <isbn></isbn>\n"
      "      <title><![CDATA[Mi az a ]]]]><![CDATA[> jel? ]]]]]><![CDATA[>>]]></title>\n"
      "      <authors><![CDATA[Tom & Jerry <szerk.>]]></authors>\n"
      "      <manufacturer><![CDATA[]]></manufacturer>\n"
      "      <edition><![CDATA[]]></edition>\n"
      "      <imageURL><![CDATA[/components/com_booklibrary/covers/konyv-1_b.png]]></imageURL>\n"
      "      <language>English</language>\n"
      "      <comment><![CDATA[Első bekezdés.\nMásodik\r\nsor\tfüllel, \"idézőjel\" és "
      "'aposztróf']]></comment>\n"
      "      <published>1</published>\n"
      "      <approved>1</approved>\n"
      "    </book>\n"
      "    <book>\n"
      "      <isbn>１２３</isbn>\n"
      "      <title><![CDATA[Csillagok 📚 és 𝔘 betűk ŐŰőű]]></title>\n"
      "      <authors><![CDATA[Ismeretlen]]></authors>\n"
      "      <manufacturer><![CDATA[a]]]]><![CDATA[>b]]></manufacturer>\n"
      "      <edition><![CDATA[]]]]><![CDATA[>]]></edition>\n"
      "      <imageURL><![CDATA[/components/com_booklibrary/covers/]]></imageURL>\n"
      "      <language>English</language>\n"
      "      <comment><![CDATA[]]></comment>\n"
      "      <published>1</published>\n"
      "      <approved>1</approved>\n"
      "    </book>\n" +
      kClosing;
  EXPECT_EQ(import_xml_text(books), expected);
}

// Four lines of head, twelve for the book and two of tail make 18 lines; the last has no line
// feed, hence 17.
TEST(ImportXmlText, OneBookIsEighteenLinesWithoutFinalLineFeed) {
  std::string text = import_xml_text({short_book("a", "b", "c.jpg")});
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 17);
  EXPECT_TRUE(text.ends_with("\n</data>"));
}

TEST(SaveXml, WritesTheTextAndReplacesALongerFile) {
  TempDir dir;
  // The old file is 10001 bytes, far longer than the text of one book, so any of it surviving past
  // the new end would break the comparison. The second save shrinks the file again, from one book
  // to none.
  std::string path = dir.touch("import.xml", std::string(10000, 'x') + "\n");
  Books books = {short_book("Örkény István", "Egyperces novellák", "egyperces.jpg")};
  books[0].isbn = "963";
  save_xml(books, path);
  EXPECT_EQ(read_file(path), import_xml_text(books));
  save_xml({}, path);
  EXPECT_EQ(read_file(path), import_xml_text({}));
}

// A catalogue of thousands of books goes out in many pieces; every book must appear once, in
// order, with nothing of an earlier piece repeated. The expectation is spelled out here rather
// than taken from import_xml_text, so that a fault the two writers share still shows.
TEST(SaveXml, ALargeCatalogueIsWrittenWholeAndInOrder) {
  Books books;
  std::string expected = kOpening;
  // Each book comes to about 20 KB, so a 256 KiB piece fills after some thirteen books and the
  // list needs about fifteen full pieces and a remainder.
  for (int i = 0; i < 200; ++i) {
    std::string n = std::to_string(i);
    Book book;
    book.author = "Szerző " + n;
    book.title = "Cím " + n;
    book.isbn = "978" + n;
    // The filler letter changes from book to book and the number is in nearly every field, so a
    // piece written twice, dropped or swapped cannot go unnoticed.
    book.description = "Leírás " + n + ": " + std::string(20000, static_cast<char>('a' + i % 26));
    book.manu = "Kiadó " + n;
    book.editi = n + ". kiadás";
    book.image = "kep_" + n + ".jpg";
    expected += "    <book>\n      <isbn>" + book.isbn + "</isbn>\n" +
                "      <title><![CDATA[" + book.title + "]]></title>\n" +
                "      <authors><![CDATA[" + book.author + "]]></authors>\n" +
                "      <manufacturer><![CDATA[" + book.manu + "]]></manufacturer>\n" +
                "      <edition><![CDATA[" + book.editi + "]]></edition>\n" +
                "      <imageURL><![CDATA[/components/com_booklibrary/covers/" + book.image +
                "]]></imageURL>\n" +
                "      <language>English</language>\n" +
                "      <comment><![CDATA[" + book.description + "]]></comment>\n" +
                "      <published>1</published>\n      <approved>1</approved>\n    </book>\n";
    books.push_back(std::move(book));
  }
  expected += kClosing;
  // Guards the test itself: 3 MiB is twelve pieces of 256 KiB, so smaller books could not quietly
  // turn this into a test of a single write.
  ASSERT_GT(expected.size(), size_t{3} << 20);

  TempDir dir;
  std::string path = dir.file("import.xml");
  save_xml(books, path);
  std::string written = read_file(path);
  // Must stop the test on a difference: std::mismatch below is given no end for the expected text
  // and would read past it if the written text were longer.
  ASSERT_EQ(written.size(), expected.size());
  // Where the two first differ says more than a diff of megabytes.
  auto [at, ignored] = std::mismatch(written.begin(), written.end(), expected.begin());
  EXPECT_TRUE(at == written.end()) << "first difference at byte " << (at - written.begin());
}

TEST(SaveXml, RelativeNameWithSpacesIsWrittenIntoTheWorkingFolder) {
  TempDir dir;
  // The working directory belongs to the whole process, so it is put back before the result is
  // read and other tests run.
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  save_xml({}, " import.xml ");
  std::filesystem::current_path(previous);
  EXPECT_EQ(read_file(dir.file(" import.xml ")), import_xml_text({}));
}

// /dev/full can be opened, but writes to it fail for lack of space. One book is far less than a
// piece, so the error comes from the single write after the loop. The message warns of incomplete
// contents, unlike the one in FailedWriteKeepsThePreviousFile, which says the earlier file is
// unchanged.
TEST(SaveXml, FullDiskIsAFailureNamingTheFile) {
  try {
    save_xml({short_book("a", "b")}, "/dev/full");
    FAIL() << "writing to /dev/full was reported as success";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "Az XML fájl írása nem sikerült: /dev/full\nmegtelt a lemez.\n"
              "A fájl tartalma hiányos lehet.");
  }
}

// The disk fills up after the first pieces: the previous import file stays whole and readable, and
// nothing else is left in its folder.
TEST(SaveXml, FailedWriteKeepsThePreviousFile) {
  TempDir dir;
  std::string path = dir.touch("import.xml", import_xml_text({short_book("Régi", "Régi könyv")}));
  std::string before = read_file(path);
  // Each of these books takes about 430 bytes, so the whole text is some 850 KB, nearly three
  // times the limit below.
  Books books(2000, short_book("Szerző", "Cím", "kep.jpg"));
  ChildLimits limits;
  // The first piece, just over 256 KiB, still fits under 300 KiB and the second crosses the limit,
  // so the failure comes when part of the new text is already written.
  limits.file_size = 300 << 10;  // beyond the first piece of the text
  ChildOutcome outcome = run_limited(
      [&] {
        save_xml(books, path);
        return std::string("written");
      },
      limits);
  EXPECT_EQ(outcome.end, ChildEnd::kFailed) << outcome;
  EXPECT_EQ(outcome.message, "Az XML fájl írása nem sikerült: " + path +
                                 "\na fájl túl nagy.\nA korábbi fájl változatlan maradt.");
  EXPECT_EQ(read_file(path), before);
  // The one entry is import.xml itself; a partly written new file left behind would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// An empty name is refused by save_xml itself, before a FileReplacement exists; the other names
// are refused when one is made for them.
TEST(SaveXml, UnopenableNamesFailWithTheirCauseAndTouchNothing) {
  TempDir dir;
  std::string plain = dir.touch("plain.txt", "keep");
  dir.touch("folder/inside.txt", "keep");
  struct Case {
    const char* name;
    std::string path;
    std::string message;
  } cases[] = {
      {"empty name", "", "Az XML fájl nem hozható létre: nincs megadva a fájl neve."},
      {"a folder", dir.file("folder"),
       "Az XML fájl nem hozható létre: " + dir.file("folder") + "\nez a név egy mappa, nem fájl."},
      {"missing folder on the path", dir.file("nincs/import.xml"),
       "Az XML fájl nem hozható létre: " + dir.file("nincs/import.xml") +
           "\na fájl útvonalán szereplő mappa nem létezik."},
      {"a file on the path", dir.file("plain.txt/import.xml"),
       "Az XML fájl nem hozható létre: " + dir.file("plain.txt/import.xml") +
           "\naz útvonal egyik része nem mappa, hanem fájl."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      save_xml({short_book("a", "b")}, c.path);
      // Not FAIL, which would leave the test and skip the remaining cases.
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
  }
  EXPECT_EQ(read_file(plain), "keep");
  EXPECT_EQ(read_file(dir.file("folder/inside.txt")), "keep");
  // Missing folders on the path are reported, not created.
  EXPECT_FALSE(std::filesystem::exists(dir.file("nincs")));
}

// Root may write any file, so the writing runs in a child that gives up root; the file is the
// only thing it may not write, its folder being open to it for reading.
TEST(SaveXml, ExistingFileWithoutWritePermissionIsLeftUntouched) {
  TempDir dir;
  // Others need the execute bit to reach the file through its folder; without it the refusal would
  // be about the folder and not about the file's own permissions.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
  std::string path = dir.touch("import.xml", "régi tartalom");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::others_read);
  ChildLimits limits;
  limits.drop_to_user = kNobodyUser;
  ChildOutcome outcome = run_limited(
      [&] {
        save_xml({}, path);
        return std::string("written");
      },
      limits);
  EXPECT_EQ(outcome.end, ChildEnd::kFailed) << outcome;
  // The file already exists, yet the message is the one for a file that cannot be created: it
  // covers every refusal before writing starts.
  EXPECT_EQ(outcome.message,
            "Az XML fájl nem hozható létre: " + path + "\nnincs hozzá jogosultság.");
  EXPECT_EQ(read_file(path), "régi tartalom");
}

// Even root cannot open a running program for writing: the kernel answers "text file busy"
// before the file is emptied.
TEST(SaveXml, RunningProgramIsLeftUntouched) {
  TempDir dir;
  std::string program = dir.file("sleeper");
  // A copy is run and offered for overwriting, so the system's own program is never the target.
  std::filesystem::copy_file("/bin/sleep", program);
  std::string before = read_file(program);
  // posix_spawn takes an array of non-const char pointers, which string literals cannot
  // initialize.
  char arg0[] = "sleeper";
  char arg1[] = "30";
  char* argv[] = {arg0, arg1, nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  // The catch block only records the outcome and uses EXPECT, so control always gets to the kill
  // and waitpid that end the sleeper; its 30 seconds only have to outlast the save.
  bool failed = false;
  try {
    save_xml({}, program);
  } catch (const Failure& failure) {
    failed = true;
    EXPECT_EQ(std::string(failure.what()), "Az XML fájl nem hozható létre: " + program +
                                               "\na fájlt egy futó program használja.");
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // Without a refusal the copy has been replaced by the import text, so there is nothing left to
  // compare.
  if (!failed) GTEST_SKIP() << "this kernel lets a running program be written";
  EXPECT_EQ(read_file(program), before);
}

}  // namespace
