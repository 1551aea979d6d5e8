/*
 * Opens files that are missing, foreign or damaged and checks the Failure that comes back. The
 * main test is a table of cases: each makes one file in a folder of its own, and the message must
 * open with the format's words and the path and then hold the named causes. Damage is put in at
 * three levels: the file as a whole, the bytes of a zip already written, and the XML inside a
 * sound zip. The remaining tests cover a file without read permission, failures that must come on
 * opening, and oddities that the reader has to accept.
 */
#include "reader/word/docx_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "testing/docx_builder.h"
#include "testing/limited_child.h"
#include "testing/temp_dir.h"

namespace {

// Reads `size` bytes, at most 4, as a little-endian number, from the highest byte down: 34 12
// gives 0x12, then 0x12 << 8 | 0x34 = 0x1234. The bytes must lie within the string.
uint32_t read_le(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  // Without the cast a byte from 0x80 up would be negative where char is signed, and its sign bits
  // would overwrite the bytes already gathered.
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Changes the stored CRC of the zip entry `name`, in its central directory record and in its
// local header, so that only the check of its inflated bytes can notice.
void corrupt_crc(const std::string& path, const std::string& name) {
  std::string bytes = read_file(path);
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
       at = bytes.find("PK\x01\x02", at + 4)) {
    // A central directory record keeps the CRC at 16, the name's length at 28, the offset of the
    // local header at 42 and the name at 46. Comparing over the stored length keeps a longer name
    // with the same beginning from matching.
    size_t name_length = read_le(bytes, at + 28, 2);
    if (bytes.compare(at + 46, name_length, name) != 0) continue;
    bytes[at + 16] ^= 0x55;
    // The local header has its CRC at 14. Both copies get the same flip in their lowest byte, so
    // they still agree with each other.
    bytes[read_le(bytes, at + 42, 4) + 14] ^= 0x55;
    write_file(path, bytes);
    return;
  }
  FAIL() << "no entry " << name;
}

// A compound file as the old Office formats and password-protected documents use: the magic
// number, then a directory naming its streams in UTF-16.
std::string compound_file(const std::vector<std::string>& streams) {
  std::string bytes = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  bytes.resize(512, '\0');
  for (const std::string& stream : streams) {
    std::string entry;
    for (char c : stream) entry += std::string{c, '\0'};
    entry.resize(128, '\0');
    bytes += entry;
  }
  // Header and entries take 512 + 128 n bytes, so 4096 leaves room for 28 streams; with more, this
  // resize() would cut the last ones off.
  bytes.resize(4096, '\0');
  return bytes;
}

// For the cases that spell out their own w:document element instead of calling document_xml():
// with the prefix bound, the planted fault is the only one in the XML.
const char kWordNamespaceDeclaration[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

struct FailureCase {
  const char* name;
  std::function<std::string(const TempDir&)> make;  // gives the path to open
  std::vector<std::string> cause;                   // parts of the message after its first line
  // The first line up to the path: the words of the format that the content shows.
  std::string opening = "A Word dokumentum nem nyitható meg: ";
};

TEST(DocxReaderFailureTest, NamesThePathAndTheCause) {
  const std::string ok_body = raw_table_xml(row_xml(text_cell_xml("x")));
  const FailureCase cases[] = {
      {"missing file", [](const TempDir& d) { return d.file("nowhere.docx"); },
       {"A fájl nem található."}},
      {"missing folder on the way", [](const TempDir& d) { return d.file("no/such/dir/a.docx"); },
       {"A fájl nem található."}},
      {"folder", [](const TempDir& d) { return d.touch("books.docx/inner") , d.file("books.docx"); },
       {"Ez egy mappa, nem fájl."}},
      {"named pipe, which would block a reader",
       [](const TempDir& d) {
         // Nobody opens the pipe for writing, so a plain blocking open for reading would hang the
         // test instead of failing it.
         std::string path = d.file("pipe.docx");
         ::mkfifo(path.c_str(), 0600);
         return path;
       },
       {"nem közönséges fájl"}},
      {"empty file", [](const TempDir& d) { return d.touch("empty.docx"); }, {"üres"}},
      {"plain text file",
       [](const TempDir& d) { return d.touch("notes.docx", "Egyszerű szöveg, nem dokumentum.\n"); },
       {"nem Word dokumentum", "egyszerű szöveg"}},
      {"RTF file", [](const TempDir& d) { return d.touch("old.docx", "{\\rtf1\\ansi hello}"); },
       {"RTF", "mentsd el .docx formátumban"},
       "Az RTF dokumentum nem nyitható meg: "},
      {"password-protected document",
       [](const TempDir& d) {
         // The last literal is split after \x06 because D and a are hex digits and would otherwise
         // be read as part of the escape.
         return d.touch("secret.docx", compound_file({"Root Entry", "EncryptionInfo",
                                                      "EncryptedPackage", "\x06" "DataSpaces"}));
       },
       {"jelszóval védett"}},
      {"Word 97-2003 file under a .docx name",
       [](const TempDir& d) {
         return d.touch("old.docx", compound_file({"Root Entry", "WordDocument", "1Table"}));
       },
       {"Word 97-2003", ".doc", "csak .docx és .odt fájlt tud olvasni", "mentsd el .docx formátumban"},
       "A Word 97-2003 dokumentum nem nyitható meg: "},
      {"other old Office file",
       [](const TempDir& d) { return d.touch("sheet.docx", compound_file({"Root Entry", "Workbook"})); },
       {"régi, bináris Office-formátumú"}},
      {"zip without package relationships",
       [](const TempDir& d) {
         return DocxPackage::with_body("").remove("_rels/.rels").write(d.file("norels.docx"));
       },
       {"nincs benne Word dokumentum"}},
      {"package without an officeDocument relationship (a theme)",
       [](const TempDir& d) {
         return DocxPackage()
             .add("_rels/.rels",
                  package_rels("theme/theme/themeManager.xml",
                               "http://schemas.openxmlformats.org/officeDocument/2006/"
                               "relationships/themeManager"))
             .add("theme/theme/themeManager.xml", "<a:themeManager xmlns:a=\"urn:a\"/>")
             .write(d.file("theme.docx"));
       },
       {"nincs benne Word dokumentum"}},
      {"zip that is no package at all",
       [](const TempDir& d) { return DocxPackage().add("a.txt", "hello").write(d.file("a.docx")); },
       {"nincs benne Word dokumentum"}},
      {"relationship to a missing main part",
       [ok_body](const TempDir& d) {
         // The relationship is found but find() has no entry for its target, so this is the
         // constructor's second failure, the one with the part's name in parentheses.
         return DocxPackage::with_body(ok_body)
             .add("_rels/.rels", package_rels("word/gone.xml"))
             .write(d.file("gone.docx"));
       },
       {"sérült", "hiányzik a fő része (word/gone.xml)"}},
      {"spreadsheet package",
       [](const TempDir& d) {
         // The constructor only locates the main part. Its root element is first seen in
         // read_tables(), so this failure comes from the reading.
         return DocxPackage::with_body("")
             .add("word/document.xml",
                  "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>")
             .write(d.file("book.docx"));
       },
       {"Excel-munkafüzet"}},
      {"main part that is not well-formed",
       [](const TempDir& d) {
         return DocxPackage::with_body("")
             .add("word/document.xml", "<?xml version=\"1.0\"?>\n<w:document " +
                                           std::string(kWordNamespaceDeclaration) +
                                           ">\n<w:body>\n<w:p></w:r>\n</w:body></w:document>")
             .write(d.file("broken.docx"));
       },
       {"sérült", "word/document.xml", "a(z) 4. sorban"}},
      {"main part that is empty",
       [](const TempDir& d) {
         // With no bytes to parse, the fault can only show in the last feed(nullptr, 0, true) of
         // read_tables(), which tells the parser that the input has ended.
         return DocxPackage::with_body("").add("word/document.xml", "").write(d.file("e.docx"));
       },
       {"sérült", "word/document.xml"}},
      {"main part cut off in the middle",
       [ok_body](const TempDir& d) {
         std::string document = document_xml(ok_body);
         return DocxPackage::with_body("")
             .add("word/document.xml", document.substr(0, document.size() / 2))
             .write(d.file("cut.docx"));
       },
       {"sérült", "word/document.xml"}},
      {"document type declaration in the main part",
       [ok_body](const TempDir& d) {
         // An XML declaration may stand only at the very start, so whatever document_xml() writes
         // before its root element is dropped and the text here takes its place.
         return DocxPackage::with_body("")
             .add("word/document.xml",
                  "<?xml version=\"1.0\"?>\n<!DOCTYPE w:document [<!ENTITY x SYSTEM "
                  "\"file:///etc/passwd\">]>\n" +
                      document_xml(ok_body).substr(document_xml(ok_body).find("<w:document")))
             .write(d.file("dtd.docx"));
       },
       {"DOCTYPE", "word/document.xml"}},
      {"entity bomb",
       [](const TempDir& d) {
         // Expanded, &b; would be just 6 * 10 = 60 characters, so the case shows that the DOCTYPE
         // itself is refused, whatever the size of its entities.
         return DocxPackage::with_body("")
             .add("word/document.xml",
                  "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                  "<w:document " + std::string(kWordNamespaceDeclaration) +
                      "><w:body><w:p><w:r><w:t>&b;</w:t></w:r></w:p></w:body></w:document>")
             .write(d.file("bomb.docx"));
       },
       {"DOCTYPE"}},
      {"document type declaration in the package relationships",
       [ok_body](const TempDir& d) {
         // The relationships are read by the constructor, so this one fails on opening. The 56 is
         // a fixed offset into the text of package_rels() and has to follow any change to how that
         // text begins.
         return DocxPackage::with_body(ok_body)
             .add("_rels/.rels", "<!DOCTYPE Relationships SYSTEM \"http://example.com/x.dtd\">" +
                                     package_rels("word/document.xml").substr(56))
             .write(d.file("relsdtd.docx"));
       },
       {"DOCTYPE", "_rels/.rels"}},
      {"truncated zip",
       [ok_body](const TempDir& d) {
         std::string path = write_docx_with_body(d.file("half.docx"), ok_body);
         std::string bytes = read_file(path);
         // A zip has its central directory at the end, so the first half loses it but still starts
         // like a zip and gets past the check of the file's kind.
         write_file(path, bytes.substr(0, bytes.size() / 2));
         return path;
       },
       {"sérült", "csonka"}},
      {"bad CRC in the main part",
       [ok_body](const TempDir& d) {
         std::string path = write_docx_with_body(d.file("crc.docx"), ok_body);
         corrupt_crc(path, "word/document.xml");
         return path;
       },
       {"sérült", "word/document.xml", "ellenőrzőösszege hibás"}},
      {"damaged compressed data in the main part",
       [](const TempDir& d) {
         std::string filler(20000, 'x');
         // 7919 % 8 is 7, so the index steps back by one each time: 0, 7, 6, 5 and on, giving
         // "ahgfedcb" over and over.
         for (size_t i = 0; i < filler.size(); ++i) filler[i] = "abcdefgh"[(i * 7919) % 8];
         std::string path = write_docx_with_body(
             d.file("zlib.docx"), raw_table_xml(row_xml(text_cell_xml(filler))));
         std::string bytes = read_file(path);
         // 17 is the length of the name, so `start` is the byte behind it. This counts on the
         // name's first occurrence being the one in the local header.
         size_t start = bytes.find("word/document.xml") + 17;
         for (size_t i = start + 100; i < start + 300; ++i) bytes[i] = static_cast<char>(0xFF);
         write_file(path, bytes);
         return path;
       },
       {"sérült", "word/document.xml"}},
      {"main part compressed by a method the reader does not know",
       [ok_body](const TempDir& d) {
         std::string path = DocxPackage::with_body(ok_body)
                                .set_form("word/document.xml", EntryForm::kStored)
                                .write(d.file("method.docx"));
         set_compression_method(path, "word/document.xml", 6);  // PKZIP 1's implode
         return path;
       },
       {"\nA dokumentum egy része (word/document.xml) olyan tömörítési eljárással készült, amelyet "
        "a program nem ismer.\n"}},
      {"encrypted main part",
       [ok_body](const TempDir& d) {
         // Here a single zip entry is encrypted, which shows only when it is read. The
         // password-protected case above is a compound file and is refused before any zip is
         // opened.
         return DocxPackage::with_body(ok_body)
             .set_form("word/document.xml", EntryForm::kEncrypted)
             .write(d.file("encrypted.docx"));
       },
       {"\nA dokumentum egy része (word/document.xml) titkosítva van.\n"}},
      {"zip split over several disks",
       [ok_body](const TempDir& d) {
         std::string path = write_docx_with_body(d.file("disks.docx"), ok_body);
         claim_multi_disk(path);
         return path;
       },
       {"\nA fájl több részre osztott ZIP-archívum, nem Word dokumentum."}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, since some of them use the same file name, such as old.docx.
    TempDir dir;
    std::string path = c.make(dir);
    try {
      read_docx_tables(path);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      std::string message = failure.what();
      // rfind() from position 0 can match only at the start, so this is a prefix test. The newline
      // in it makes sure that the path ends the first line.
      EXPECT_EQ(message.rfind(c.opening + path + "\n", 0), 0u) << message;
      for (const std::string& part : c.cause)
        EXPECT_NE(message.find(part), std::string::npos) << "'" << part << "' in:\n" << message;
    }
  }
}

// Root reads every file, so the reading runs in a child that gives up root; the folder is open to
// everyone, so that only the file's own permission stands in the way.
TEST(DocxReaderFailureTest, FailsOnAFileWithoutReadPermission) {
  TempDir dir;
  // This replaces the mode with 0705. Without the execute bit for others the child could not even
  // reach the file, and its failure would say nothing about the file's own mode.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
  std::string path = write_docx(dir.file("locked.docx"), {{{"a"}}});
  std::filesystem::permissions(path, std::filesystem::perms::none);
  ChildLimits limits;
  limits.drop_to_user = kNobodyUser;
  ChildOutcome outcome = run_limited(
      [&] {
        read_docx_tables(path);
        return std::string("no failure");
      },
      limits);
  EXPECT_EQ(outcome.end, ChildEnd::kFailed) << outcome;
  // Compared whole, not by parts: no advice or other line may follow the cause.
  EXPECT_EQ(outcome.message, "A Word dokumentum nem nyitható meg: " + path +
                                 "\nNincs jogosultságod a fájl olvasásához.");
}

// Some writers store small parts without compressing them; the reader takes them as they are.
TEST(DocxReaderFailureTest, ReadsPartsStoredWithoutCompression) {
  TempDir dir;
  // Both parts are stored because they are read at different times, the relationships on opening
  // and the main part in read_tables().
  std::string path = DocxPackage::with_body(raw_table_xml(row_xml(text_cell_xml("tárolt"))))
                         .set_form("word/document.xml", EntryForm::kStored)
                         .set_form("_rels/.rels", EntryForm::kStored)
                         .write(dir.file("stored.docx"));
  std::vector<Table> expected = {{{"tárolt"}}};
  EXPECT_EQ(read_docx_tables(path), expected);
}

TEST(DocxReaderFailureTest, FailsOnOpeningBeforeAnyTableIsRead) {
  TempDir dir;
  EXPECT_THROW(DocxDocument(dir.file("missing.docx")), Failure);
  EXPECT_THROW(DocxDocument(dir.touch("x.docx", "text")), Failure);
}

// Word never reads a part that no relationship needs, so damage there does not matter.
TEST(DocxReaderFailureTest, IgnoresDamageInPartsThatAreNotRead) {
  TempDir dir;
  std::string path = DocxPackage::with_body(raw_table_xml(row_xml(text_cell_xml("ok"))))
                         .add("word/styles.xml", "<not well-formed")
                         .add("docProps/app.xml", std::string(5000, 'z'))
                         .write(dir.file("ok.docx"));
  // The CRC can only be changed once the package is written. It adds damage at the zip level to
  // the malformed XML of word/styles.xml, so neither the entry's check nor the parser may be run
  // on parts without need.
  corrupt_crc(path, "docProps/app.xml");
  std::vector<Table> expected = {{{"ok"}}};
  EXPECT_EQ(read_docx_tables(path), expected);
}

}  // namespace
