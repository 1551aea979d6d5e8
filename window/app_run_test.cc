#include "window/app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/failure.h"
#include "conversion/conversion.h"
#include "review/doubt_warning.h"
#include "testing/docx_builder.h"
#include "testing/hostile_docx.h"
#include "testing/office_copies.h"
#include "testing/window_fixture.h"

namespace {

namespace fs = std::filesystem;

// The start handler with the real conversion: fields typed into the entries, boxes recorded.

const RowTexts kHeading = {"Szerző", "Cím", "Kiadó"};
// Two books without a doubt: valid ISBNs, a cover each.
const TableTexts kAutumn = {kHeading,
                            {"", "Kiss Anna", "Őszi levelek", "Móra", "1."},
                            {"Leírás", "", "ISBN: 9789630797306"}};
const TableTexts kWinter = {kHeading,
                            {"", "Nagy Béla", "Téli mesék", "Európa", "2."},
                            {"Mesék", "", "ISBN: 9789634152156"}};

class RunTest : public WindowTest {
 protected:
  RunTest() {
    covers = dir.file("covers");
    for (const char* name : {"oszi_levelek.jpg", "Téli mesék.JPG"})
      dir.touch(std::string("covers/") + name);
    docx = write_docx(dir.file("könyvek.docx"), {kAutumn, kWinter});
  }

  void type(const std::string& entry, const std::string& text) {
    tk({entry, "delete", "0", "end"});
    tk({entry, "insert", "0", text});
  }
  // Fills the three entries as a user would and presses the start button.
  void run(const std::string& docx_path, const std::string& folder, const std::string& output) {
    type(".frame.docx_entry", docx_path);
    type(".frame.img_entry", folder);
    type(".frame.xml_entry", output);
    desktop.boxes.clear();
    tk({app->start_btn(), "invoke"});
  }
  // What the conversion itself says for these inputs: the box must show it unchanged.
  std::string failure_text(const std::string& docx_path, const std::string& folder,
                           const std::string& output) {
    try {
      convert_catalogue(docx_path, folder, output);
    } catch (const Failure& failure) {
      return failure.what();
    }
    return "(no failure)";
  }
  std::string content(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  RecordingDesktop::Box failed(const std::string& text) { return {"error", "Hiba történt", text}; }
  // The line that names the folder of a relative output name: the working directory here.
  std::string here() { return "\nMappa: " + dir.path().string(); }

  std::string covers;
  std::string docx;
};

TEST_F(RunTest, SuccessNamesTheOutputAsTypedAndCountsBooks) {
  run(docx, covers, "import.xml");
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0],
            (RecordingDesktop::Box{
                "info", "Kész", "Sikeresen generálva: import.xml\n2 könyv feldolgozva." + here()}));
  // Relative to the working directory.
  std::string written = content(dir.file("import.xml"));
  EXPECT_NE(written.find("Téli mesék"), std::string::npos);

  // A second run with the same fields runs again in full and writes the file again.
  fs::remove(dir.file("import.xml"));
  desktop.boxes.clear();
  tk({app->start_btn(), "invoke"});
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Sikeresen generálva: import.xml\n2 könyv feldolgozva." + here());
  EXPECT_EQ(content(dir.file("import.xml")), written);
  // The fields carry over.
  EXPECT_EQ(app->docx_path(), docx);
  EXPECT_EQ(app->xml_name(), "import.xml");
}

// The user of a window does not see the working directory a relative name resolves against.
TEST_F(RunTest, RelativeNamesSayTheFolderTheyWentInto) {
  fs::create_directory(dir.file("al mappa"));
  const std::string absolute = dir.file("teljes.xml");
  struct Case {
    std::string output;
    std::string folder;  // empty: no folder line
    std::string written;
  } cases[] = {
      {"import.xml", dir.path().string(), dir.file("import.xml")},
      {"./pont.xml", dir.path().string(), dir.file("pont.xml")},
      {"al mappa/al.xml", dir.file("al mappa"), dir.file("al mappa/al.xml")},
      {"al mappa/../vissza.xml", dir.path().string(), dir.file("vissza.xml")},
      {absolute, "", absolute},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    run(docx, covers, c.output);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    std::string expected = "Sikeresen generálva: " + c.output + "\n2 könyv feldolgozva.";
    if (!c.folder.empty()) expected += "\nMappa: " + c.folder;
    EXPECT_EQ(desktop.boxes[0], (RecordingDesktop::Box{"info", "Kész", expected}));
    EXPECT_TRUE(fs::exists(c.written));
  }
}

// A run that succeeds with books worth a second look says so on the third line, before the
// folder; a clean run, the example catalogue, says nothing more.
TEST_F(RunTest, DoubtsAreSaidRightAfterTheCount) {
  dir.touch("covers/Tüskevár.jpg");
  // A wrong check digit, and one picture for two books.
  std::string doubtful = write_docx(
      dir.file("kétes.docx"),
      {kAutumn,
       {kHeading, {"", "Fekete István", "Tüskevár"}, {"", "", "ISBN: 9789630793483"}},
       {kHeading, {"", "Fekete István", "Tüskevár II"}, {"", "", "ISBN: 9789630793484"}}});
  std::string warning =
      doubt_warning(convert_catalogue_in_detail(doubtful, covers, dir.file("másik.xml")));
  ASSERT_TRUE(warning.starts_with("Figyelem: ")) << warning;
  EXPECT_NE(warning.find("kétes ISBN"), std::string::npos) << warning;
  EXPECT_NE(warning.find("közös kép"), std::string::npos) << warning;

  std::string absolute = dir.file("kétes.xml");
  run(doubtful, covers, absolute);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0],
            (RecordingDesktop::Box{"info", "Kész",
                                   "Sikeresen generálva: " + absolute +
                                       "\n3 könyv feldolgozva.\n" + warning}));
  run(doubtful, covers, "kétes.xml");
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Sikeresen generálva: kétes.xml\n3 könyv feldolgozva.\n" + warning + here());

  std::string example = source_dir() + "/examples/katalogus.docx";
  std::string example_covers = source_dir() + "/examples/borítók";
  size_t books = convert_catalogue(example, example_covers, dir.file("példa-próba.xml"));
  ASSERT_GT(books, 0u);
  run(example, example_covers, dir.file("példa.xml"));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Sikeresen generálva: " + dir.file("példa.xml") + "\n" +
                                       std::to_string(books) + " könyv feldolgozva.");
}

// LibreOffice takes seconds to convert a .doc: meanwhile the event loop runs, the windows stay
// drawn, and they show the busy cursor.
TEST_F(RunTest, AnOldWordDocumentConvertsUnderTheBusyCursor) {
  const std::string doc = dir.file("régi katalógus.doc");
  fs::copy_file(old_format_documents().built.doc, doc);
  tk({"after", "200", "set ::busy_while_running [tk busy status .]"});
  run(doc, old_format_documents().built_covers, "import.xml");
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Sikeresen generálva: import.xml\n3 könyv feldolgozva.\nFigyelem: 2 kétes ISBN – nézd "
            "át az „Ellenőrzés” ablakban!" + here());
  EXPECT_EQ(tk({"set", "::busy_while_running"}), "1");
  EXPECT_EQ(tk({"tk", "busy", "current"}), "") << "the busy cursor is gone";
}

TEST_F(RunTest, DocumentWithoutBooksStillWritesTheFile) {
  std::string empty = write_docx_with_body(dir.file("üres.docx"), "<w:p/>");
  run(empty, covers, "ures.xml");
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Sikeresen generálva: ures.xml\n0 könyv feldolgozva.\nFigyelem: a dokumentumban nincs "
            "könyvet leíró táblázat." + here());
  EXPECT_TRUE(fs::exists(dir.file("ures.xml")));
}

TEST_F(RunTest, FailuresAreShownUnchangedAndWriteNothing) {
  std::string no_cover =
      write_docx(dir.file("nincs kép.docx"),
                 {kAutumn, {kHeading, {"", "X", "Nyári zápor"}, {"", "", "ISBN: 1"}}});
  std::string no_isbn =
      write_docx(dir.file("nincs isbn.docx"),
                 {{kHeading, {"", "Kiss Anna", "Őszi levelek"}, {"a", "b", "c"}}});
  std::string near_marker =
      write_docx(dir.file("isbn szóközzel.docx"),
                 {{kHeading, {"", "Kiss Anna", "Őszi levelek"}, {"a", "ISBN 978-963-415-215-6", ""}}});
  std::string not_docx = dir.touch("szöveg.docx", "ez nem zip");
  std::string folder_file = dir.touch("fájl.txt");
  struct Case {
    const char* name;
    std::string docx;
    std::string folder;
    std::string output;
    std::string expected;  // empty: whatever the conversion says, non-empty
  };
  const Case cases[] = {
      {"missing cover", no_cover, covers, "out.xml",
       "Hiba a(z) 2. táblázatnál!\n\nNem található megfelelő kép a következő könyvhöz:\n"
       "'Nyári zápor'\n\nKérlek, ellenőrizd a képek mappáját!"},
      {"missing ISBN", no_isbn, covers, "out.xml",
       "Hiba a(z) 1. táblázatnál!\n\nHiányzik az ISBN szám a következő könyvnél:\n'Őszi levelek'"},
      // The box shows below the failure the hint a check shows there.
      {"an ISBN marker written otherwise", near_marker, covers, "out.xml",
       "Hiba a(z) 1. táblázatnál!\n\nHiányzik az ISBN szám a következő könyvnél:\n'Őszi levelek'\n"
       "Tipp: a program csak a pontosan így írt „ISBN:” jelölést olvassa (nagybetűkkel, "
       "közvetlenül utána kettősponttal), például: ISBN: 978-963-415-215-6"},
      {"no such document", dir.file("nincs.docx"), covers, "out.xml", ""},
      {"not a Word document", not_docx, covers, "out.xml", ""},
      {"document path of blanks", "   ", covers, "out.xml", ""},
      {"folder is a file", docx, folder_file, "out.xml", ""},
      {"empty output name", docx, covers, "", ""},
      {"output in a missing folder", docx, covers, dir.file("nincs/out.xml"), ""},
      {"output is a folder", docx, covers, covers, ""},
  };
  dir.touch("out.xml", "régi tartalom");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expected =
        c.expected.empty() ? failure_text(c.docx, c.folder, c.output) : c.expected;
    EXPECT_NE(expected, "(no failure)");
    run(c.docx, c.folder, c.output);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0], failed(expected));
    // An existing file of the output name is left as it was.
    EXPECT_EQ(content(dir.file("out.xml")), "régi tartalom");
  }
  // The window stays usable.
  run(docx, covers, "out.xml");
  EXPECT_EQ(desktop.boxes.at(0).kind, "info");
}

TEST_F(RunTest, TclSpecialsInPathsAndTextsRunNothing) {
  const std::string specials = "[exec touch pwned] $env(HOME) {x} \\ \"q\" 📚";
  std::string folder = dir.file("képek " + specials);
  fs::create_directory(folder);
  fs::copy(covers, folder);
  std::string document = write_docx(dir.file(specials + ".docx"), {kAutumn, kWinter});
  std::string output = specials + ".xml";
  run(document, folder, output);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Sikeresen generálva: " + output + "\n2 könyv feldolgozva." + here());
  EXPECT_TRUE(fs::exists(dir.file(output)));

  // A title full of specials comes back in the failure text as it stands in the document, and the
  // hint below it names the folder as typed.
  std::string title = "Cím " + specials;
  std::string bad = write_docx(dir.file("bad.docx"), {{kHeading, {"", "A", title}, {"", "", "x"}}});
  run(bad, dir.file("üres"), "x.xml");
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Hiba a(z) 1. táblázatnál!\n\nNem található megfelelő kép a következő könyvhöz:\n'" +
                title + "'\n\nKérlek, ellenőrizd a képek mappáját!\nTipp: a képek mappája nem "
                "létezik: " + dir.file("üres"));
  EXPECT_FALSE(fs::exists(dir.file("pwned")));
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace

namespace {

// Damaged, foreign and hostile documents end in the error box with the reader's own text, and the
// window stays usable: the next run with a good document succeeds.
TEST_F(RunTest, HostileDocumentsEndInTheErrorBoxAndTheWindowStaysUsable) {
  struct Case {
    const char* name;
    void (*write)(const std::string&);
  } cases[] = {
      {"password-protected", hostile::write_encrypted},
      {"Word 97", hostile::write_word97},
      {"entity bomb", hostile::write_entity_bomb},
      {"two main parts", hostile::write_duplicate_main_part},
      {"main part outside the package", hostile::write_main_part_outside},
      {"a PNG renamed", hostile::write_png},
      {"a spreadsheet", hostile::write_xlsx},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file(std::string(c.name) + ".docx");
    c.write(path);
    run(path, covers, "hostile.xml");
    ASSERT_EQ(desktop.boxes.size(), 1u);
    std::string expected = failure_text(path, covers, "hostile.xml");
    EXPECT_NE(expected, "(no failure)");
    EXPECT_EQ(desktop.boxes[0], failed(expected));
    EXPECT_FALSE(fs::exists(dir.file("hostile.xml")));
  }
  run(docx, covers, "hostile.xml");
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].title, "Kész");
}

}  // namespace
