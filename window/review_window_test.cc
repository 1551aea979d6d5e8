#include "window/review_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/failure.h"
#include "pictures/picture_loading.h"
#include "testing/broken_lines.h"
#include "testing/cli_test_support.h"
#include "testing/picture_files.h"
#include "testing/window_fixture.h"

namespace {

namespace fs = std::filesystem;

const RowTexts kHeading = {"#", "Szerző", "Cím", "Kiadó", "Kiadás"};

TableTexts book(const std::string& author, const std::string& title, const std::string& isbn) {
  return {kHeading, {"1.", author, title, "Móra", "1."},
          {"Leírás", isbn.empty() ? "" : "ISBN: " + isbn, ""}};
}

// Two books without a cover, one without an ISBN, one weak match, one doubtful ISBN (too short)
// and one sound book.
const std::vector<TableTexts> kCatalogue = {
    book("Kiss Anna", "Őszi levelek", "9789630797306"),
    book("Nagy Béla", "Téli mesék", "9789634152156"),
    book("Szabó Cili", "Nyári zápor", "9789634157298"),
    book("Tóth Dénes", "Tavaszi ébredés", ""),
    book("Fekete István", "Tüskevár", "9789630793483"),
    book("Gárdonyi Géza", "Egri csillagok", "9636"),
};

// 1-pixel black and white columns: a cover that only a sharp reduction shows as even grey, where
// keeping every n-th pixel gives black or white.
Picture stripes(int width, int height) {
  return picture_of(width, height, [](int x, int) {
    unsigned char v = x % 2 == 0 ? 0 : 255;
    return std::array<unsigned char, 3>{v, v, v};
  });
}

std::map<std::string, std::string> folder_contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = read_file(entry.path());
  }
  return contents;
}

class ReviewTest : public WindowTest {
 protected:
  ReviewTest() {
    covers = dir.file("borítók");
    dir.touch("borítók/Őszi levelek.jpg", jpeg_file(stripes(600, 900)));
    dir.touch("borítók/tüske vár borító kép.jpg", jpeg_file(stripes(300, 300)));
    dir.touch("borítók/egri_csillagok.png",
              png_file(2, 2, std::vector<unsigned char>(16, 200)));
    // A picture by name only: the review shows its name and why it cannot show it.
    dir.touch("borítók/Tavaszi ébredés.jpg", "nem kép");
    docx = write_docx(dir.file("katalógus.docx"), kCatalogue);
  }

  void open_review() {
    interp.set_var(App::kDocxPathVar, docx);
    interp.set_var(App::kImgPathVar, covers);
    click(".review_link");
  }
  std::vector<std::string> words(const std::string& list) {
    std::vector<std::string> out;
    int count = std::stoi(tk({"llength", list}));
    for (int i = 0; i < count; ++i) out.push_back(tk({"lindex", list, std::to_string(i)}));
    return out;
  }
  std::string cell(const std::string& item, const std::string& column) {
    return tk({ReviewWindow::kTable, "set", item, column});
  }
  std::string problems_text() {
    return tk({ReviewWindow::kProblems, "get", "1.0", "end - 1 chars"});
  }
  void select(const std::string& item) {
    tk({ReviewWindow::kTable, "selection", "set", item});
    tk({"update"});
  }

  std::string covers;
  std::string docx;
};

TEST_F(ReviewTest, OpensBesideTheMainWindowWithEveryBookAndEveryProblem) {
  open_review();
  ASSERT_EQ(tk({"winfo", "exists", ".review"}), "1");
  EXPECT_EQ(tk({"winfo", "class", ".review"}), "Toplevel");
  EXPECT_EQ(tk({"winfo", "parent", ".review"}), ".");
  EXPECT_EQ(tk({"wm", "title", ".review"}), "Ellenőrzés");
  EXPECT_EQ(tk({"wm", "resizable", ".review"}), "1 1");
  EXPECT_EQ(tk({"grab", "current"}), "") << "not modal";
  EXPECT_EQ(tk({"tk", "busy", "current"}), "") << "the busy cursor is gone";

  EXPECT_EQ(tk({ReviewWindow::kSummary, "cget", "-text"}),
            "Könyvek: 6   Hibák: 3   Gyenge, ellenőrizendő egyezés: 1   Kétes ISBN: 1");
  std::vector<std::string> items = words(tk({ReviewWindow::kTable, "children", ""}));
  ASSERT_EQ(items.size(), 6u);
  struct Row {
    const char* title;
    const char* picture;
    const char* isbn;
    const char* tag;
    const char* marks;
  } rows[] = {
      {"Őszi levelek", "Őszi levelek.jpg", "9789630797306", "", ""},
      {"Téli mesék", "– nincs borítókép –", "9789634152156", "problem", "nincs borítókép"},
      {"Nyári zápor", "– nincs borítókép –", "9789634157298", "problem", "nincs borítókép"},
      {"Tavaszi ébredés", "Tavaszi ébredés.jpg", "– nincs ISBN –", "problem", "nincs ISBN"},
      {"Tüskevár", "tüske vár borító kép.jpg", "9789630793483", "doubt",
       "gyenge hasonlóság (0,6 alatt)"},
      {"Egri csillagok", "egri_csillagok.png", "9636", "doubt", "kétes ISBN"},
  };
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(rows[i].title);
    EXPECT_EQ(cell(items[i], "table"), std::to_string(i + 1));
    EXPECT_EQ(cell(items[i], "author"), kCatalogue[i][1][1]);
    EXPECT_EQ(cell(items[i], "title"), rows[i].title);
    EXPECT_EQ(cell(items[i], "picture"), rows[i].picture);
    EXPECT_EQ(cell(items[i], "isbn"), rows[i].isbn);
    EXPECT_EQ(tk({ReviewWindow::kTable, "item", items[i], "-tags"}), rows[i].tag);
    EXPECT_EQ(cell(items[i], "marks"), rows[i].marks);
  }
  // The weak match in the report's words, with its cleaned name.
  EXPECT_EQ(cell(items[4], "cleaned"), "tuske var borito kep.jpg");
  EXPECT_TRUE(cell(items[4], "match").starts_with("0,5")) << cell(items[4], "match");
  // The two colours differ, and the legend shows both.
  std::string problem = tk({ReviewWindow::kTable, "tag", "configure", "problem", "-background"});
  std::string doubt = tk({ReviewWindow::kTable, "tag", "configure", "doubt", "-background"});
  EXPECT_NE(problem, doubt);
  EXPECT_EQ(tk({".review.top.legend.problem_colour", "cget", "-background"}), problem);
  EXPECT_EQ(tk({".review.top.legend.doubt_colour", "cget", "-background"}), doubt);

  // Every problem at once, with the texts that --check prints before its count of doubts; then
  // how many books are doubtful.
  ProgramResult check = run_program(cli_path(), {"--check", docx, covers});
  EXPECT_EQ(check.exit_code, 1);
  const std::string doubtful =
      "\n\nKétes: 2 könyv – a „Csak a figyelmet érdemlők” kapcsolóval érdemes átnézni.";
  ASSERT_TRUE(problems_text().ends_with(doubtful)) << problems_text();
  std::string findings = problems_text().substr(0, problems_text().size() - doubtful.size());
  EXPECT_TRUE(check.err.starts_with(findings + "\nFigyelem: ")) << check.err;
  EXPECT_NE(problems_text().find("Hiba a(z) 4. táblázatnál!"), std::string::npos);
  EXPECT_EQ(tk({ReviewWindow::kProblems, "cget", "-state"}), "disabled");
  EXPECT_EQ(desktop.boxes.size(), 0u);
}

// The legend's texts wrap to the window's width instead of running past its edge.
TEST_F(ReviewTest, LegendWrapsToTheWindowsWidth) {
  open_review();
  const std::string labels[] = {".review.top.legend.problem", ".review.top.legend.doubt"};
  auto lines_of = [&](const std::string& label) {
    // A themed label without a font of its own shows the default one.
    int line = std::stoi(tk({"font", "metrics", "TkDefaultFont", "-linespace"}));
    return std::stoi(tk({"winfo", "height", label})) / line;
  };
  for (const char* width : {"720", "1600", "900"}) {
    SCOPED_TRACE(std::string("width ") + width);
    tk({"wm", "geometry", ".review", std::string(width) + "x600"});
    tk({"update"});
    int window_right = std::stoi(tk({"winfo", "rootx", ".review"})) + std::stoi(width);
    for (const std::string& label : labels) {
      SCOPED_TRACE(label);
      // What the text needs fits in what it is given, and the label ends inside the window.
      EXPECT_LE(std::stoi(tk({"winfo", "reqwidth", label})),
                std::stoi(tk({"winfo", "width", label})));
      EXPECT_LE(std::stoi(tk({"winfo", "reqheight", label})),
                std::stoi(tk({"winfo", "height", label})));
      EXPECT_LE(std::stoi(tk({"winfo", "rootx", label})) +
                    std::stoi(tk({"winfo", "width", label})),
                window_right);
    }
    // The longer text takes a second line only where the window is narrow.
    if (std::string(width) == "720") {
      EXPECT_GE(lines_of(labels[1]), 2);
    } else if (std::string(width) == "1600") {
      EXPECT_EQ(lines_of(labels[1]), 1);
    }
  }
}

TEST_F(ReviewTest, SelectedBookShowsItsCoverSharplyOrWhyNot) {
  open_review();
  // The first book is selected, and its 600×900 JPEG fits 240 pixels.
  EXPECT_EQ(tk({ReviewWindow::kTable, "selection"}), "book0");
  EXPECT_EQ(tk({"focus"}), ReviewWindow::kTable);
  EXPECT_EQ(tk({"image", "width", ReviewWindow::kCoverPhoto}), "160");
  EXPECT_EQ(tk({"image", "height", ReviewWindow::kCoverPhoto}), "240");
  EXPECT_EQ(tk({ReviewWindow::kPreviewImage, "cget", "-image"}), ReviewWindow::kCoverPhoto);
  for (const char* x : {"40", "41", "100"}) {
    int grey = std::stoi(tk({"lindex", tk({ReviewWindow::kCoverPhoto, "get", x, "120"}), "0"}));
    EXPECT_GT(grey, 90) << "column " << x << " is not an average of the stripes";
    EXPECT_LT(grey, 165) << "column " << x << " is not an average of the stripes";
  }
  EXPECT_EQ(tk({ReviewWindow::kPreviewCaption, "cget", "-text"}), "Őszi levelek.jpg");

  select("book1");
  EXPECT_EQ(tk({"image", "width", ReviewWindow::kCoverPhoto}), "0");
  EXPECT_EQ(tk({ReviewWindow::kPreviewCaption, "cget", "-text"}), "nincs borítókép");

  std::string reason;
  try {
    load_picture_fitting(covers + "/Tavaszi ébredés.jpg", 240, 240);
  } catch (const Failure& failure) {
    reason = failure.what();
  }
  ASSERT_NE(reason, "");
  select("book3");
  EXPECT_EQ(tk({"image", "width", ReviewWindow::kCoverPhoto}), "0");
  EXPECT_EQ(tk({ReviewWindow::kPreviewCaption, "cget", "-text"}),
            "Tavaszi ébredés.jpg\n" + reason);

  // A PNG fits too: 2×2 stays 2×2, never enlarged.
  select("book5");
  EXPECT_EQ(tk({"image", "width", ReviewWindow::kCoverPhoto}), "2");

  // The keyboard moves through the table and opens the picture with the desktop's viewer.
  tk({"focus", "-force", ReviewWindow::kTable});
  tk({ReviewWindow::kTable, "focus", "book5"});
  tk({"event", "generate", ReviewWindow::kTable, "<Up>"});
  tk({"update"});
  EXPECT_EQ(tk({ReviewWindow::kTable, "selection"}), "book4");
  tk({"event", "generate", ReviewWindow::kTable, "<Return>"});
  EXPECT_EQ(desktop.opened_files, std::vector<std::string>{covers + "/tüske vár borító kép.jpg"});
  EXPECT_EQ(tk({"bind", ReviewWindow::kTable, "<Double-Button-1>"}), "review_open_picture");
  // A book without a picture opens nothing.
  select("book1");
  tk({"event", "generate", ReviewWindow::kTable, "<Return>"});
  EXPECT_EQ(desktop.opened_files.size(), 1u);
}

// "Csak a figyelmet érdemlők" leaves the rows with a problem or a doubt, in their order and with
// their numbers, and the selection where it can stay.
TEST_F(ReviewTest, SwitchShowsOnlyTheRowsThatNeedALook) {
  open_review();
  const std::string all_summary = tk({ReviewWindow::kSummary, "cget", "-text"});
  tk({ReviewWindow::kAttentionSwitch, "invoke"});
  std::vector<std::string> shown = words(tk({ReviewWindow::kTable, "children", ""}));
  EXPECT_EQ(shown, (std::vector<std::string>{"book1", "book2", "book3", "book4", "book5"}));
  std::vector<std::string> numbers;
  for (const std::string& item : shown) numbers.push_back(cell(item, "table"));
  EXPECT_EQ(numbers, (std::vector<std::string>{"2", "3", "4", "5", "6"}));
  EXPECT_EQ(tk({ReviewWindow::kSummary, "cget", "-text"}),
            all_summary + "   Megjelenítve: 5 könyv");
  // The first book, sound, went: the first row shown is selected and shown.
  EXPECT_EQ(tk({ReviewWindow::kTable, "selection"}), "book1");
  EXPECT_EQ(tk({ReviewWindow::kPreviewCaption, "cget", "-text"}), "nincs borítókép");

  // A new check keeps the switch.
  select("book4");
  tk({".review.buttons.recheck", "invoke"});
  EXPECT_EQ(words(tk({ReviewWindow::kTable, "children", ""})).size(), 5u);
  EXPECT_EQ(tk({ReviewWindow::kTable, "selection"}), "book4");

  tk({ReviewWindow::kAttentionSwitch, "invoke"});
  EXPECT_EQ(words(tk({ReviewWindow::kTable, "children", ""})).size(), 6u);
  EXPECT_EQ(tk({ReviewWindow::kSummary, "cget", "-text"}), all_summary);
  EXPECT_EQ(tk({ReviewWindow::kTable, "selection"}), "book4");
}

// A catalogue with nothing to look at leaves an empty table, and its first book comes back whole.
TEST_F(ReviewTest, SwitchOverASoundCatalogue) {
  docx = write_docx(dir.file("rendben.docx"), {kCatalogue[0]});
  open_review();
  tk({ReviewWindow::kAttentionSwitch, "invoke"});
  EXPECT_EQ(tk({ReviewWindow::kTable, "children", ""}), "");
  EXPECT_TRUE(tk({ReviewWindow::kSummary, "cget", "-text"}).ends_with("   Megjelenítve: 0 könyv"));
  EXPECT_EQ(tk({ReviewWindow::kDetails, "get", "1.0", "end - 1 chars"}), "");
  EXPECT_EQ(tk({"image", "width", ReviewWindow::kCoverPhoto}), "0");
  tk({ReviewWindow::kAttentionSwitch, "invoke"});
  EXPECT_EQ(tk({ReviewWindow::kTable, "selection"}), "book0");
  EXPECT_EQ(tk({ReviewWindow::kPreviewCaption, "cget", "-text"}), "Őszi levelek.jpg");
  EXPECT_EQ(tk({"image", "width", ReviewWindow::kCoverPhoto}), "160");
}

// A note longer than its column is read in full in the pane of the selected book, beside all
// else the check knows of it.
TEST_F(ReviewTest, PaneShowsTheWholeNoteThatTheColumnCuts) {
  fs::create_directory(dir.file("kert"));
  for (const char* season : {"tavasszal", "nyáron", "ősszel", "télen", "karácsonykor"}) {
    dir.touch(std::string("kert/Kert a nagymama házánál ") + season + ".jpg",
              jpeg_file(stripes(8, 8)));
  }
  covers = dir.file("kert");
  docx = write_docx(dir.file("kert.docx"),
                    {book("Kiss Anna", "Kert", "9789630797306"),
                     book("Nagy Béla", "Tüskevár", "9789634152156")});
  open_review();
  std::string item = "book0";
  std::string note = cell(item, "marks");
  ASSERT_TRUE(note.starts_with("több kép is illik rá: ")) << note;
  std::string font = "TkDefaultFont";
  EXPECT_LT(std::stoi(tk({ReviewWindow::kTable, "column", "marks", "-width"})),
            std::stoi(tk({"font", "measure", font, note})))
      << "the column shows the whole note: no fixture for the pane";
  std::string details = tk({ReviewWindow::kDetails, "get", "1.0", "end - 1 chars"});
  EXPECT_NE(details.find("\nKétes: " + note), std::string::npos) << details;
  // The folder's listing order chose the picture.
  for (const std::string& line :
       {std::string("1. táblázat\n"), std::string("\nCím: Kert\n"),
        std::string("\nSzerző: Kiss Anna\n"), std::string("\nKiadó: Móra\n"),
        std::string("\nISBN: 9789630797306\n"), "\nKép: " + cell(item, "picture") + "\n",
        "\nTisztított név: " + cell(item, "cleaned") + "\n",
        std::string("\nEgyezés: cím a fájlnévben\n")}) {
    EXPECT_NE(details.find(line), std::string::npos) << line << " in\n" << details;
  }
  // The doubt stands out as its row does.
  EXPECT_EQ(tk({ReviewWindow::kDetails, "tag", "names", "end - 2 chars"}), "doubt");

  // Resting on the cut cell shows its whole text; on a cell that shows all of its text, nothing.
  auto hover = [&](const std::string& column) {
    std::string box = tk({ReviewWindow::kTable, "bbox", item, column});
    // The middle of the cell.
    int x = std::stoi(tk({"lindex", box, "0"})) + std::stoi(tk({"lindex", box, "2"})) / 2;
    int y = std::stoi(tk({"lindex", box, "1"})) + std::stoi(tk({"lindex", box, "3"})) / 2;
    interp.set_var(ReviewWindow::kPointerVar, std::to_string(x) + " " + std::to_string(y));
    tk({"review_hover"});
    tk({"update"});
    return tk({"wm", "state", ".review.tip"});
  };
  EXPECT_EQ(hover("marks"), "normal");
  EXPECT_EQ(tk({ReviewWindow::kHoverTipText, "cget", "-text"}), note);
  EXPECT_EQ(hover("table"), "withdrawn");

  // The book without a cover says so and why; the match column fits its texts at the window's size.
  select("book1");
  details = tk({ReviewWindow::kDetails, "get", "1.0", "end - 1 chars"});
  EXPECT_NE(details.find("\nKép: – nincs borítókép –\nHiba: nincs borítókép"), std::string::npos)
      << details;
  EXPECT_GE(std::stoi(tk({ReviewWindow::kTable, "column", "match", "-width"})),
            std::stoi(tk({"font", "measure", font, "cím a fájlnévben"})));
  EXPECT_EQ(tk({ReviewWindow::kDetails, "cget", "-state"}), "disabled");
}

// The line naming the document wraps a path wider than the window after a slash, and again when
// the window narrows.
TEST_F(ReviewTest, LongDocumentPathWrapsAfterSlashes) {
  std::string folder = dir.path().string();
  for (int i = 0; i < 30; ++i) folder += "/alkönyvtár_" + std::to_string(i);
  fs::create_directories(folder);
  docx = write_docx(folder + "/katalógus.docx", kCatalogue);
  open_review();
  const std::string source = ".review.top.source";
  const std::string unbroken = "Dokumentum: " + docx + "     Képek mappája: " + covers;
  for (const char* width : {"1200", "720"}) {
    SCOPED_TRACE(std::string("width ") + width);
    tk({"wm", "geometry", ".review", std::string(width) + "x700"});
    tk({"update"});
    std::vector<std::string> lines = broken_lines(tk({source, "cget", "-text"}));
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i + 1 < lines.size()) {
        EXPECT_TRUE(lines[i].ends_with("/")) << lines[i];
      }
      // Tk wraps at the blanks; no run between them is wider than the line.
      for (const std::string& word : words(lines[i])) {
        EXPECT_LE(std::stoi(tk({"font", "measure", "TkDefaultFont", word})),
                  std::stoi(tk({"winfo", "width", source})));
      }
      joined += lines[i];
    }
    EXPECT_EQ(joined, unbroken);
  }
}

TEST_F(ReviewTest, CopiesTheCoversAsTheCommandLineDoes) {
  open_review();
  // With books still lacking a cover, those that have one are copied.
  desktop.target_folder_answer = dir.file("feltöltés");
  tk({".review.buttons.copy", "invoke"});
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0],
            (RecordingDesktop::Box{"info", "Kész",
                                   "4 borítókép átmásolva ide: " + dir.file("feltöltés") +
                                       "\n2 könyvnek nincs borítóképe, ezekhez nem került kép."}));
  EXPECT_EQ(desktop.box_parents, std::vector<std::string>{".review"});
  std::map<std::string, std::string> copied = folder_contents(dir.file("feltöltés"));
  EXPECT_EQ(copied.size(), 4u);
  EXPECT_EQ(copied["tuske var borito kep.jpg"], read_file(covers + "/tüske vár borító kép.jpg"));

  // One book left without a cover is told as well.
  dir.touch("borítók/Téli mesék.jpg", jpeg_file(stripes(20, 30)));
  tk({".review.buttons.recheck", "invoke"});
  desktop.boxes.clear();
  desktop.target_folder_answer = dir.file("félig");
  tk({".review.buttons.copy", "invoke"});
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "5 borítókép átmásolva ide: " + dir.file("félig") +
                                       "\n1 könyvnek nincs borítóképe, ezekhez nem került kép.");

  // The document is fixed, checked again, and copied: the folder is the one --covers-to makes.
  dir.touch("borítók/Nyári zápor.jpg", jpeg_file(stripes(30, 20)));
  std::vector<TableTexts> fixed = kCatalogue;
  fixed[3] = book("Tóth Dénes", "Tavaszi ébredés", "9789631527629");
  write_docx(docx, fixed);
  tk({".review.buttons.recheck", "invoke"});
  // No problem, but the doubts are counted beside it.
  EXPECT_EQ(problems_text(),
            "6 könyv ellenőrizve, hiba nem található. Kétes: 2 könyv – a „Csak a figyelmet "
            "érdemlők” kapcsolóval érdemes átnézni.");
  desktop.boxes.clear();
  desktop.target_folder_answer = dir.file("ablak");
  tk({".review.buttons.copy", "invoke"});
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "6 borítókép átmásolva ide: " + dir.file("ablak"));
  ProgramResult cli = run_program(
      cli_path(), {"--covers-to", dir.file("parancssor"), "-o", dir.file("x.xml"), docx, covers});
  ASSERT_EQ(cli.exit_code, 0) << cli.err;
  EXPECT_EQ(folder_contents(dir.file("ablak")), folder_contents(dir.file("parancssor")));

  // Copying again finds them there; a different file of a name is refused in --covers-to's words.
  desktop.boxes.clear();
  tk({".review.buttons.copy", "invoke"});
  EXPECT_EQ(desktop.boxes.at(0).text,
            "0 borítókép átmásolva ide: " + dir.file("ablak") + " (6 már ott volt)");
  dir.touch("ablak/tuske var borito kep.jpg", "más");
  desktop.boxes.clear();
  tk({".review.buttons.copy", "invoke"});
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].title, "Hiba történt");
  EXPECT_NE(desktop.boxes[0].text.find("Egy kép sem lett átmásolva."), std::string::npos);

  // A cancelled picker copies nothing and says nothing.
  desktop.boxes.clear();
  desktop.target_folder_answer = "";
  tk({".review.buttons.copy", "invoke"});
  EXPECT_EQ(desktop.boxes.size(), 0u);
}

TEST_F(ReviewTest, SavesThePageOfTheCommandLineAndOpensIt) {
  open_review();
  std::string page = dir.file("jelentés.html");
  desktop.html_file_answer = page;
  tk({".review.buttons.report", "invoke"});
  EXPECT_EQ(desktop.boxes.size(), 0u);
  EXPECT_EQ(desktop.html_file_offered_folder, dir.path().string());
  EXPECT_EQ(desktop.html_file_offered_name, "katalógus-ellenőrzés.html");
  ProgramResult cli =
      run_program(cli_path(), {"--check", "--report-html", dir.file("parancssor.html"), docx, covers});
  EXPECT_EQ(cli.exit_code, 1);
  EXPECT_EQ(read_file(page), read_file(dir.file("parancssor.html")));
  EXPECT_EQ(desktop.opened_files, std::vector<std::string>{page});

  // The page never replaces the document, nor goes into the cover folder under a picture's name,
  // where the next check would take it for a cover.
  for (const std::string& refused : {docx, covers + "/jelentés.jpg"}) {
    SCOPED_TRACE(refused);
    desktop.boxes.clear();
    desktop.html_file_answer = refused;
    tk({".review.buttons.report", "invoke"});
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].title, "Hiba történt");
    EXPECT_EQ(desktop.box_parents.back(), ".review");
  }
  EXPECT_FALSE(fs::exists(covers + "/jelentés.jpg"));
  EXPECT_EQ(desktop.opened_files.size(), 1u);
}

// Saved but not shown: the box tells where the page went, as no browser window does.
TEST_F(ReviewTest, PageNotOpenedIsSaidWithWhereItWasSaved) {
  open_review();
  std::string page = dir.file("nem nyílt meg.html");
  desktop.html_file_answer = page;
  desktop.page_failure = "nem található az xdg-open program";
  tk({".review.buttons.report", "invoke"});
  EXPECT_EQ(desktop.opened_files, std::vector<std::string>{page});
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0],
            (RecordingDesktop::Box{"info", "Jelentés elmentve",
                                   "A jelentés elmentve ide: " + page +
                                       "\nA böngésző nem nyitható meg: "
                                       "nem található az xdg-open program"}));
  EXPECT_EQ(desktop.box_parents, std::vector<std::string>{".review"});
  EXPECT_NE(read_file(page).find("Tüskevár"), std::string::npos);
}

TEST_F(ReviewTest, EmptyFieldsGetTheMainWindowsRefusal) {
  interp.set_var(App::kDocxPathVar, docx);
  click(".review_link");
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0],
            (RecordingDesktop::Box{"error", "Hiba", "Válaszd ki a fájlt és a mappát!"}));
  EXPECT_EQ(desktop.box_parents, std::vector<std::string>{"."});
  EXPECT_EQ(tk({"winfo", "exists", ".review"}), "0");

  // "Újraellenőrzés" refuses the same over the review window, whichever field was emptied.
  for (const char* emptied : {App::kDocxPathVar, App::kImgPathVar}) {
    SCOPED_TRACE(emptied);
    open_review();
    interp.set_var(emptied, "");
    desktop.boxes.clear();
    desktop.box_parents.clear();
    tk({".review.buttons.recheck", "invoke"});
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Válaszd ki a fájlt és a mappát!");
    EXPECT_EQ(desktop.box_parents, std::vector<std::string>{".review"});
    EXPECT_EQ(words(tk({ReviewWindow::kTable, "children", ""})).size(), 6u) << "not checked";
  }
}

TEST_F(ReviewTest, SecondClickRaisesTheOpenWindowAndChecksAgain) {
  open_review();
  select("book1");
  tk({"lower", ".review"});
  tk({"update"});
  ASSERT_EQ(tk({"wm", "stackorder", ".review", "isbelow", "."}), "1");
  write_docx(docx, {kCatalogue[0], kCatalogue[4]});
  click(".review_link");
  tk({"update"});
  EXPECT_EQ(tk({"wm", "stackorder", ".review", "isabove", "."}), "1");
  int toplevels = 0;
  for (const std::string& child : words(tk({"winfo", "children", "."})))
    if (tk({"winfo", "class", child}) == "Toplevel") ++toplevels;
  EXPECT_EQ(toplevels, 1);
  EXPECT_EQ(words(tk({ReviewWindow::kTable, "children", ""})).size(), 2u);
  // The table selected before stays selected: the same number, though now another book.
  EXPECT_EQ(tk({ReviewWindow::kTable, "selection"}), "book1");
  EXPECT_EQ(cell("book1", "title"), "Tüskevár");
  // The preview shows that book's cover, not the one shown before under that number.
  EXPECT_EQ(tk({ReviewWindow::kPreviewCaption, "cget", "-text"}), "tüske vár borító kép.jpg");
}

// Closed while a check runs beside the event loop: the check's end finds no window to fill, and
// nothing fails.
TEST_F(ReviewTest, ClosedWhileTheCheckRunsShowsNothing) {
  open_review();
  // Run when the check lets the windows draw themselves, before it reads the document.
  tk({"after", "idle", "destroy", ".review"});
  EXPECT_NO_THROW(tk({"review_recheck"}));
  tk({"update"});
  EXPECT_EQ(tk({"winfo", "exists", ".review"}), "0");
  EXPECT_EQ(desktop.boxes.size(), 0u);
}

TEST_F(ReviewTest, UnreadableCatalogueShowsWhyAndDisablesTheActions) {
  interp.set_var(App::kDocxPathVar, dir.touch("szöveg.docx", "ez nem zip"));
  interp.set_var(App::kImgPathVar, covers);
  click(".review_link");
  ProgramResult check = run_program(cli_path(), {"--check", dir.file("szöveg.docx"), covers});
  EXPECT_EQ(problems_text() + "\n", check.err);
  EXPECT_EQ(tk({ReviewWindow::kTable, "children", ""}), "");
  EXPECT_EQ(tk({".review.buttons.copy", "instate", "disabled"}), "1");
  EXPECT_EQ(tk({".review.buttons.report", "instate", "disabled"}), "1");
  // Fixed and checked again, the window works.
  interp.set_var(App::kDocxPathVar, docx);
  tk({".review.buttons.recheck", "invoke"});
  EXPECT_EQ(words(tk({ReviewWindow::kTable, "children", ""})).size(), 6u);
  EXPECT_EQ(tk({".review.buttons.copy", "instate", "disabled"}), "0");
}

TEST_F(ReviewTest, EscapeAndTheCloseButtonAndTheWindowManagerClose) {
  const std::vector<std::string> closers[] = {
      {"event", "generate", ReviewWindow::kTable, "<Escape>"},
      {".review.buttons.close", "invoke"},
      {"wm", "protocol", ".review", "WM_DELETE_WINDOW"},  // the script the window manager runs
  };
  for (const std::vector<std::string>& closer : closers) {
    SCOPED_TRACE(closer[0] + " " + closer[1]);
    open_review();
    ASSERT_EQ(tk({"winfo", "exists", ".review"}), "1");
    std::string result = tk(closer);
    if (closer[0] == "wm") tk({result});
    tk({"update"});
    EXPECT_EQ(tk({"winfo", "exists", ".review"}), "0");
    EXPECT_EQ(tk({"image", "names"}).find(ReviewWindow::kCoverPhoto), std::string::npos);
  }
  // The main window goes on as before.
  EXPECT_EQ(tk({"wm", "title", "."}), "Pelkor _ Docx to BookLibrary XML Converter");
}

TEST_F(ReviewTest, TclSpecialsInNamesRunNothing) {
  const std::string specials = "[exec touch pwned] $env(HOME) {x} \\ \"q\" 📚";
  std::string folder = dir.file("képek " + specials);
  fs::create_directory(folder);
  dir.touch("képek " + specials + "/Őszi levelek " + specials + ".jpg", jpeg_file(stripes(8, 8)));
  docx = write_docx(dir.file(specials + ".docx"), {book("Író " + specials, "Őszi levelek", "1")});
  covers = folder;
  open_review();
  std::string item = tk({ReviewWindow::kTable, "children", ""});
  EXPECT_EQ(cell(item, "author"), "Író " + specials);
  EXPECT_EQ(cell(item, "picture"), "Őszi levelek " + specials + ".jpg");
  EXPECT_EQ(tk({"image", "width", ReviewWindow::kCoverPhoto}), "8");
  EXPECT_EQ(tk({".review.top.source", "cget", "-text"}),
            "Dokumentum: " + docx + "     Képek mappája: " + folder);
  EXPECT_FALSE(fs::exists(dir.file("pwned")));
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
