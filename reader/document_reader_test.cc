// The one entry point: the reader is picked by what a file holds, never by its name, and a file
// that can't be read is refused in the words of the format it is, or else of the one its name
// promises.

#include "reader/document_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "testing/docx_builder.h"
#include "testing/hostile_odt.h"
#include "testing/odt_builder.h"
#include "testing/temp_dir.h"

namespace {

// One table of two rows and three columns, in the type that the builders take. kExpected holds the
// same texts in the type that the reader gives back, so the two must be changed together.
const std::vector<TableTexts> kTables = {{{"a", "b", "c"}, {"d", "e", "f"}}};
const std::vector<Table> kExpected = {{{"a", "b", "c"}, {"d", "e", "f"}}};
const char kText[] = "application/vnd.oasis.opendocument.text";

// Gives the message of the failure, or "no failure", which equals none of the expected messages,
// so a document that is read against expectation fails the comparison. Only Failure is caught: an
// exception of another type escapes and fails the test.
std::string failure_of(const std::string& path) {
  try {
    // Reads the tables too instead of only opening the document, so a failure that comes up during
    // reading counts as well.
    read_document_tables(path);
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "no failure";
}

// The same table as in kTables, so packages put together by hand in the cases can be compared with
// kExpected too.
std::string table_body() { return odt_table_xml(kTables[0]); }

TEST(DocumentReaderTest, ReadsEveryFormatByContentWhateverItsName) {
  struct Case {
    const char* name;
    // Writes the case's file into the directory and returns its path.
    std::function<std::string(const TempDir&)> make;
  };
  const Case cases[] = {
      {".odt", [](const TempDir& d) { return write_odt(d.file("k.odt"), kTables); }},
      {".odt named .docx", [](const TempDir& d) { return write_odt(d.file("k.docx"), kTables); }},
      {".odt without a name's extension",
       [](const TempDir& d) { return write_odt(d.file("katalogus"), kTables); }},
      {".ott template",
       [](const TempDir& d) {
         return OdtPackage::with_body(table_body(),
                                      "application/vnd.oasis.opendocument.text-template")
             .write(d.file("k.ott"));
       }},
      {"no mimetype entry: the manifest's root entry tells",
       [](const TempDir& d) {
         // With the extension .odt the name would promise the right format, but it only chooses
         // words; the reader still has to find the type in the manifest.
         return OdtPackage::with_body(table_body()).remove("mimetype").write(d.file("k.odt"));
       }},
      {"a mimetype entry holding other bytes: the manifest tells",
       [](const TempDir& d) {
         // An entry that is there but holds no media type has to be treated like a missing one,
         // not end the search for the type.
         return OdtPackage::with_body(table_body())
             .add("mimetype", "\x89PNG\r\n\x1A\n")
             .write(d.file("k.odt"));
       }},
      {".fodt", [](const TempDir& d) { return write_fodt(d.file("k.fodt"), kTables); }},
      {".fodt named .docx", [](const TempDir& d) { return write_fodt(d.file("k.docx"), kTables); }},
      {".fodt behind a byte-order mark",
       [](const TempDir& d) {
         // The extension .xml promises a Word document, so this passes only if the content is
         // sniffed as kOther and open_flat_odf accepts the three bytes before the XML.
         return d.touch("k.xml", "\xEF\xBB\xBF" + fodt_xml(table_body()));
       }},
      {".docx named .odt", [](const TempDir& d) { return write_docx(d.file("k.odt"), kTables); }},
  };
  // The cases share this directory and reuse names such as k.odt and k.docx, so a later file takes
  // the place of an earlier one. That works because each file is made just before it is read;
  // making them all first would leave only the last one under each name.
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_document_tables(c.make(dir)), kExpected);
  }
}

TEST(DocumentReaderTest, RefusesOpenDocumentsItCannotReadSayingWhatTheyAre) {
  struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // gives the path to open
    // The first line is left out because it holds the path, which is known only once the file is
    // made.
    std::vector<std::string> lines;  // the message's lines after the first
  };
  // These two repeat the phrases of kOpenDocumentWords instead of taking them from words_of, so
  // that a change of wording there shows up here.
  const std::string choose = "Válaszd ki a könyvek táblázatait tartalmazó .odt fájlt.";
  const std::string resave =
      "Ha a LibreOffice meg tudja nyitni, mentsd el újra .odt formátumban, és próbáld újra.";
  const std::vector<Case> cases = {
      {"spreadsheet",
       [](const TempDir& d) {
         // The name promises Word, yet the expected first line speaks of OpenDocument: once the
         // type is known from the content, the name has no say. The file is whole but of the wrong
         // kind, hence the advice to choose another and not to save it again.
         std::string p = d.file("k.docx");
         hostile::write_odf_package(p, "application/vnd.oasis.opendocument.spreadsheet");
         return p;
       },
       {"Ez egy OpenDocument-munkafüzet (például LibreOffice Calc-táblázat, .ods), nem szöveges "
        "dokumentum.",
        choose}},
      {"presentation template",
       [](const TempDir& d) {
         // The "-template" ending must not hide the kind: the message is the one for a
         // presentation.
         std::string p = d.file("k.odt");
         hostile::write_odf_package(p,
                                    "application/vnd.oasis.opendocument.presentation-template");
         return p;
       },
       {"Ez egy OpenDocument-bemutató (például LibreOffice Impress-bemutató, .odp), nem szöveges "
        "dokumentum.",
        choose}},
      {"drawing, named in the manifest only",
       [](const TempDir& d) {
         return OdtPackage::with_body("")
             .remove("mimetype")
             .add("META-INF/manifest.xml",
                  odt_manifest("application/vnd.oasis.opendocument.graphics"))
             .write(d.file("k.odt"));
       },
       {"Ez egy OpenDocument-rajz (például LibreOffice Draw-rajz, .odg), nem szöveges dokumentum.",
        choose}},
      {"flat spreadsheet",
       [](const TempDir& d) {
         // The second argument is the type that the flat file declares, so the refusal must work
         // without a package or a manifest.
         return d.touch("k.fodt",
                        fodt_xml("", "application/vnd.oasis.opendocument.spreadsheet"));
       },
       {"Ez egy OpenDocument-munkafüzet (például LibreOffice Calc-táblázat, .ods), nem szöveges "
        "dokumentum.",
        choose}},
      {"formula",
       [](const TempDir& d) {
         // A type with no description of its own is quoted in the message as it stands.
         std::string p = d.file("k.odt");
         hostile::write_odf_package(p, "application/vnd.oasis.opendocument.formula");
         return p;
       },
       {"Ez OpenDocument-formátumú fájl, de nem szöveges dokumentum (a típusa: "
        "application/vnd.oasis.opendocument.formula).",
        choose}},
      {"flat file that does not say what it is",
       [](const TempDir& d) { return d.touch("k.fodt", fodt_xml(table_body(), "")); },
       {"A dokumentum nem adja meg, milyen fajta OpenDocument-dokumentum (hiányzik a típusa), "
        "ezért nem olvasható.",
        choose}},
      {"OpenOffice.org 1.x text",
       [](const TempDir& d) {
         // By its extension this would be called a Word document; the type in the package makes it
         // an OpenDocument failure. Its advice is its own, since the file is neither damaged nor
         // the wrong kind of document.
         std::string p = d.file("k.sxw");
         hostile::write_odf_package(p, "application/vnd.sun.xml.writer");
         return p;
       },
       {"Ez egy régi, OpenOffice.org 1.x vagy StarOffice formátumú (.sxw) szöveges dokumentum; "
        "ezt a formátumot a program nem olvassa.",
        "Nyisd meg a LibreOffice Writerben, és mentsd el .odt formátumban."}},
      {"password-protected",
       [](const TempDir& d) {
         std::string p = d.file("k.odt");
         hostile::write_encrypted_odt(p);
         return p;
       },
       {"A dokumentum jelszóval védett (titkosított), ezért nem olvasható.",
        "Nyisd meg a LibreOffice Writerben, szüntesd meg a jelszavas védelmet, és mentsd el újra "
        ".odt formátumban."}},
      {"no content.xml",
       [](const TempDir& d) {
         // The type is still recognized without the main part, so this counts as a damaged text
         // document and gets the advice to save it again.
         return OdtPackage::with_body("").remove("content.xml").write(d.file("k.odt"));
       },
       {"A dokumentum sérült: hiányzik a fő része (content.xml).", resave}},
      {"content.xml of another root",
       [](const TempDir& d) {
         // Well-formed XML, so the parser has nothing to object to and only the check of the root
         // element can refuse it.
         return OdtPackage::with_body("").add("content.xml", "<x/>").write(d.file("k.odt"));
       },
       {"A dokumentum sérült: a tartalma nem OpenDocument-tartalom (a gyökéreleme nem "
        "office:document-content).",
        resave}},
      {"broken XML in content.xml",
       [](const TempDir& d) {
         std::string content = odt_content_xml(table_body());
         // Cutting ten characters off the end leaves the last tag without its closing bracket,
         // which is the unclosed markup that the message reports.
         content.resize(content.size() - 10);
         return OdtPackage::with_body("").add("content.xml", content).write(d.file("k.odt"));
       },
       {"A dokumentum sérült: a(z) content.xml rész XML-je hibás a(z) 2. sorban (egy jelölés "
        "nincs lezárva).",
        resave}},
      {"broken XML in a flat file",
       [](const TempDir& d) { return d.touch("k.fodt", fodt_xml(table_body()) + "<x/>"); },
       {"A dokumentum sérült: az XML-je hibás a(z) 2. sorban (a gyökérelem után további tartalom "
        "áll).",
        resave}},
      {"DOCTYPE in a flat file",
       [](const TempDir& d) {
         // The declaration itself is the reason for the refusal, whatever its entities would
         // expand to.
         std::string p = d.file("k.fodt");
         hostile::write_fodt_entity_bomb(p);
         return p;
       },
       {"A dokumentum dokumentumtípus-deklarációt (DOCTYPE) tartalmaz. Ilyet a LibreOffice soha "
        "nem ír; biztonsági okból a program nem olvassa be.",
        resave}},
      {"damaged zip named .odt",
       [](const TempDir& d) { return d.touch("k.odt", std::string("PK\x03\x04", 4) + "csonka"); },
       {"A dokumentum sérült: a ZIP-archívuma hibás vagy csonka (például félbeszakadt letöltés "
        "vagy másolás miatt).",
        resave}},
      {"zip of neither format named .odt",
       [](const TempDir& d) { return DocxPackage().add("a.txt", "x").write(d.file("k.odt")); },
       {"A fájl ZIP-archívum, de nincs benne OpenDocument szöveges dokumentum (hiányzik belőle a "
        "mimetype és a META-INF/manifest.xml).",
        choose}},
      // Where the content tells nothing, the name's promise chooses the words.
      {"missing .odt", [](const TempDir& d) { return d.file("nincs.odt"); },
       {"A fájl nem található.", "Ellenőrizd a fájl nevét és helyét."}},
      {"empty .fodt", [](const TempDir& d) { return d.touch("ures.FODT"); },
       {"A fájl üres (0 bájt), nincs benne dokumentum."}},
      {"plain text named .ott", [](const TempDir& d) { return d.touch("k.ott", "szöveg\n"); },
       {"A fájl nem OpenDocument szöveges dokumentum: a tartalma nem .odt csomag és nem .fodt fájl "
        "(hanem például egyszerű szöveg vagy más formátum).",
        choose}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept in a variable because the expected message contains it. For the missing file, make only
    // names a path and creates nothing.
    std::string path = c.make(dir);
    std::string expected = "Az OpenDocument dokumentum nem nyitható meg: " + path;
    // Each line brings its own line break in front, as in document_failure, so the empty .fodt,
    // which has a cause but no advice, ends right after the cause.
    for (const std::string& line : c.lines) expected += "\n" + line;
    // The whole message is compared, so a surplus line or a line break at the end fails too.
    EXPECT_EQ(failure_of(path), expected);
  }
}

TEST(DocumentReaderTest, SpeaksOfWhatTheContentShowsBeforeWhatTheNameSays) {
  TempDir dir;
  struct Case {
    std::string path;
    std::string start;
  };
  // The files are made while this array is filled, so dir has to come first and the names must
  // differ. The HTML and the missing file give no format, so .docx decides and they are called
  // Word; the RTF text is called RTF although its name ends in .odt.
  const Case cases[] = {
      {dir.touch("k.docx", "<?xml version=\"1.0\"?><html/>"),
       "A Word dokumentum nem nyitható meg: " + dir.file("k.docx") +
           "\nA fájl nem Word dokumentum: a tartalma nem .docx csomag"},
      {dir.touch("k.odt", "{\\rtf1 x}"), "Az RTF dokumentum nem nyitható meg: " +
                                             dir.file("k.odt") + "\nEz egy RTF formátumú fájl"},
      {dir.file("nincs.docx"), "A Word dokumentum nem nyitható meg: " + dir.file("nincs.docx") +
                                   "\nA fájl nem található."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Searching backwards from position 0 can match only at the very start, so the result is 0
    // when the message begins with c.start and npos otherwise. The rest of the message is left
    // open; it is printed in full when the check fails.
    EXPECT_EQ(failure_of(c.path).rfind(c.start, 0), 0u) << failure_of(c.path);
  }
}

}  // namespace
