/*
 * Drives the main window through a live Tcl/Tk interpreter. The layout tests ask Tk for its own
 * account of the widgets (`winfo`, `cget`, grid and pack options) and compare the text it returns,
 * so expected numbers are strings in Tcl's spelling. The behaviour tests press buttons or generate
 * key events and then look at what the recording `desktop` received. `app`, `interp`, `dir`,
 * `desktop` and `diagnostics` come from the fixture, and loops that count message boxes clear
 * `desktop.boxes` before the step they measure.
 */
#include "window/app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/failure.h"
#include "testing/window_fixture.h"

namespace {

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, TitleSizeAndIcon) {
  EXPECT_EQ(tk({"wm", "title", "."}), "Pelkor _ Docx to BookLibrary XML Converter");
  EXPECT_EQ(tk({"winfo", "width", "."}), "500");
  EXPECT_EQ(tk({"winfo", "height", "."}), "380");
  // Tk answers with two flags, width then height: the window may be resized both ways.
  EXPECT_EQ(tk({"wm", "resizable", "."}), "1 1");
  EXPECT_EQ(app->icon_path(), dir.path().string() + "/pelkor_x.png");
  EXPECT_EQ(app->img(), "pelkor_icon");
  EXPECT_EQ(tk({"image", "width", app->img()}), "128");
  EXPECT_EQ(tk({"image", "height", app->img()}), "128");
  // An icon that cannot be loaded is reported here, as WindowWithoutIconTest shows, so empty text
  // means loading went well.
  EXPECT_EQ(diagnostics.str(), "");
}

TEST_F(MainWindowTest, FrameFillsTheWindowAboveTheLinks) {
  EXPECT_EQ(tk({"winfo", "class", ".frame"}), "TFrame");
  EXPECT_EQ(tk({".frame", "cget", "-padding"}), "20");
  // `pack slaves` lists widgets in packing order, and that order decides the layout: a widget
  // packed with -side bottom takes the lowest strip still free, so the link packed first ends up
  // lowest.
  EXPECT_EQ(tk({"pack", "slaves", "."}), ".frame .about_link .info_link .review_link");
  EXPECT_EQ(info("pack", ".frame", "-side"), "top");
  EXPECT_EQ(info("pack", ".frame", "-fill"), "both");
  EXPECT_EQ(info("pack", ".frame", "-expand"), "1");
  // No row or column stretches.
  EXPECT_EQ(tk({"grid", "rowconfigure", ".frame", "8", "-weight"}), "0");
  EXPECT_EQ(tk({"grid", "columnconfigure", ".frame", "0", "-weight"}), "0");
}

TEST_F(MainWindowTest, GridCells) {
  struct Cell {
    const char* path;
    const char* widget_class;
    const char* text;  // the label text, or the variable bound to an entry
    const char* row;
    const char* column;
    const char* width;
    // Empty means the widget is centred in its cell at its natural size; "w" holds it to the left
    // edge.
    const char* sticky;
    const char* padx;
    // One number pads above and below alike; a pair is top then bottom, so "10 0" leaves 10 pixels
    // above the label and none below.
    const char* pady;
    const char* columnspan;
  };
  // Keep the rows in the order the widgets are created: the paths are joined in this order and
  // compared with Tk's list of children at the end.
  const Cell cells[] = {
      {".frame.docx_label", "TLabel", "Docx fájl helye:", "0", "0", "", "w", "0", "0", "1"},
      {".frame.docx_entry", "TEntry", "docx_path", "1", "0", "40", "", "5", "0", "1"},
      {".frame.docx_browse", "TButton", "Tallózás", "1", "1", "", "", "0", "0", "1"},
      {".frame.img_label", "TLabel", "Képek mappa helye:", "2", "0", "", "w", "0", "10 0", "1"},
      {".frame.img_entry", "TEntry", "img_path", "3", "0", "40", "", "5", "0", "1"},
      {".frame.img_browse", "TButton", "Tallózás", "3", "1", "", "", "0", "0", "1"},
      {".frame.xml_label", "TLabel", "Generált XML neve:", "4", "0", "", "w", "0", "10 0", "1"},
      {".frame.xml_entry", "TEntry", "xml_name", "5", "0", "40", "w", "5", "0", "1"},
      {".frame.start", "TButton", "Generálás Indítása", "8", "0", "", "", "0", "20", "2"},
  };
  std::string creation_order;
  for (const Cell& c : cells) {
    SCOPED_TRACE(c.path);
    creation_order += (creation_order.empty() ? "" : " ") + std::string(c.path);
    EXPECT_EQ(tk({"winfo", "class", c.path}), c.widget_class);
    // A themed entry has no -text option, so the name of its bound variable is compared instead.
    bool entry = std::string(c.widget_class) == "TEntry";
    EXPECT_EQ(tk({c.path, "cget", entry ? "-textvariable" : "-text"}), c.text);
    // Natural width: a themed label or button has none of its own.
    EXPECT_EQ(tk({c.path, "cget", "-width"}), c.width);
    EXPECT_EQ(info("grid", c.path, "-in"), ".frame");
    EXPECT_EQ(info("grid", c.path, "-row"), c.row);
    EXPECT_EQ(info("grid", c.path, "-column"), c.column);
    EXPECT_EQ(info("grid", c.path, "-sticky"), c.sticky);
    EXPECT_EQ(info("grid", c.path, "-padx"), c.padx);
    EXPECT_EQ(info("grid", c.path, "-pady"), c.pady);
    EXPECT_EQ(info("grid", c.path, "-columnspan"), c.columnspan);
  }
  // Fails for a widget missing from the table as well as for one in another place. Tk's Tab key
  // follows the same order of children, so this also fixes how the focus moves through the form.
  EXPECT_EQ(tk({"winfo", "children", ".frame"}), creation_order);
  EXPECT_EQ(app->start_btn(), ".frame.start");
  EXPECT_EQ(tk({".frame.xml_entry", "get"}), "import.xml");
  EXPECT_EQ(tk({".frame.docx_entry", "get"}), "");
  // Rows 6 and 7 are empty: the start button follows the output name's entry directly.
  EXPECT_EQ(tk({"grid", "bbox", ".frame", "0", "6"}), tk({"grid", "bbox", ".frame", "0", "7"}));
}

TEST_F(MainWindowTest, LinkLabels) {
  struct Link {
    const char* path;
    const char* text;
    const char* handler;
  };
  const Link links[] = {{".about_link", "Névjegy", "show_about"},
                        {".info_link", "Információ", "show_info"}};
  // TkDefaultFont stands for different families on different systems, so the expected family is
  // asked of Tk rather than written down.
  std::string default_family = tk({"font", "actual", "TkDefaultFont", "-family"});
  for (const Link& c : links) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(tk({"winfo", "class", c.path}), "Label");
    EXPECT_EQ(tk({"winfo", "parent", c.path}), ".");
    EXPECT_EQ(tk({c.path, "cget", "-text"}), c.text);
    EXPECT_EQ(tk({c.path, "cget", "-fg"}), "blue");
    EXPECT_EQ(tk({c.path, "cget", "-cursor"}), "hand2");
    // The option may hold any form of font description; `font actual` resolves it to the
    // attributes compared below.
    std::string font = tk({c.path, "cget", "-font"});
    EXPECT_EQ(tk({"font", "actual", font, "-family"}), default_family);
    EXPECT_EQ(tk({"font", "actual", font, "-size"}), "8");
    EXPECT_EQ(tk({"font", "actual", font, "-underline"}), "1");
    EXPECT_EQ(info("pack", c.path, "-side"), "bottom");
    EXPECT_EQ(info("pack", c.path, "-anchor"), "se");
    EXPECT_EQ(info("pack", c.path, "-padx"), "10");
    EXPECT_EQ(info("pack", c.path, "-pady"), "5");
    EXPECT_EQ(tk({"bind", c.path, "<Button-1>"}), c.handler);
    // Flush with the right edge, apart from the padding.
    int right = std::stoi(tk({"winfo", "x", c.path})) + std::stoi(tk({"winfo", "width", c.path}));
    // `winfo x` and the width leave out the packer's padding, so with -padx 10 in a window 500
    // wide the label must end at 490.
    EXPECT_EQ(right, 500 - 10);
  }
  int about_y = std::stoi(tk({"winfo", "y", ".about_link"}));
  int info_y = std::stoi(tk({"winfo", "y", ".info_link"}));
  EXPECT_GT(about_y, info_y) << "\"Névjegy\" lies below \"Információ\"";
  // The bottom edge is y plus height: 380 less the 5 of -pady gives 375, which puts this link at
  // the very bottom of the window.
  EXPECT_EQ(about_y + std::stoi(tk({"winfo", "height", ".about_link"})), 380 - 5);
}

// The third link, made like the other two and packed after them, stands directly above
// "Információ".
TEST_F(MainWindowTest, ReviewLinkStandsDirectlyAboveInformation) {
  const char* link = ".review_link";
  EXPECT_EQ(tk({"winfo", "class", link}), "Label");
  EXPECT_EQ(tk({"winfo", "parent", link}), ".");
  EXPECT_EQ(tk({link, "cget", "-text"}), "Ellenőrzés");
  // Options are compared with those of .info_link instead of literals; LinkLabels pins the values
  // themselves, so a change of style needs editing there alone.
  for (const char* option : {"-fg", "-cursor", "-font"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(tk({link, "cget", option}), tk({".info_link", "cget", option}));
  }
  for (const char* key : {"-side", "-anchor", "-padx", "-pady"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(info("pack", link, key), info("pack", ".info_link", key));
  }
  EXPECT_EQ(tk({"bind", link, "<Button-1>"}), "show_review");
  int right = std::stoi(tk({"winfo", "x", link})) + std::stoi(tk({"winfo", "width", link}));
  EXPECT_EQ(right, 500 - 10);
  // The padding of both links lies between them, and nothing else.
  int bottom = std::stoi(tk({"winfo", "y", link})) + std::stoi(tk({"winfo", "height", link}));
  EXPECT_EQ(bottom + 5 + 5, std::stoi(tk({"winfo", "y", ".info_link"})));
}

TEST_F(MainWindowTest, PickersFillTheirFieldAndCancelKeepsTypedText) {
  struct Picker {
    const char* button;
    const char* entry;
    // A pointer to member picks the answer that belongs to this button, so one loop can serve both
    // the file and the folder picker.
    std::string RecordingDesktop::*answer;
  };
  const Picker pickers[] = {
      {".frame.docx_browse", ".frame.docx_entry", &RecordingDesktop::docx_answer},
      {".frame.img_browse", ".frame.img_entry", &RecordingDesktop::folder_answer},
  };
  // Brackets, dollar signs and lone braces are Tcl syntax. Text pasted into a script, instead of
  // being passed as one word, would be substituted or fail to parse and no longer compare equal.
  const std::string typed = "gépelt [exec touch typed] $x {";
  const std::string picked = "/tmp/válogatott [exec touch picked] $HOME \\ \" } 📚.docx";
  for (const Picker& c : pickers) {
    SCOPED_TRACE(c.button);
    tk({c.entry, "insert", "0", typed});
    // An empty answer stands for a cancelled picker, which must leave the typed text alone.
    desktop.*c.answer = "";
    tk({c.button, "invoke"});
    EXPECT_EQ(tk({c.entry, "get"}), typed);
    // The second press must replace the typed text as a whole, not add to it.
    desktop.*c.answer = picked;
    tk({c.button, "invoke"});
    EXPECT_EQ(tk({c.entry, "get"}), picked);
  }
  // Two buttons, each pressed once for the cancel and once for the choice.
  EXPECT_EQ(desktop.pickers_opened, 4);
  EXPECT_EQ(app->docx_path(), picked);
  EXPECT_EQ(app->img_path(), picked);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "typed"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "picked"));
}

TEST_F(MainWindowTest, EitherPathEmptyAsksForBoth) {
  struct Case {
    const char* name;
    const char* docx;
    const char* folder;
    const char* output;
  };
  // No case has both paths filled, so every press must end in the refusal. The last one shows that
  // an empty output name as well changes neither the message nor the number of boxes.
  const Case cases[] = {
      {"both empty", "", "", "import.xml"},
      {"document empty", "", "képek", "import.xml"},
      {"folder empty", "könyvek.docx", "", "import.xml"},
      {"output empty too", "", "képek", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop.boxes.clear();
    interp.set_var(App::kDocxPathVar, c.docx);
    interp.set_var(App::kImgPathVar, c.folder);
    interp.set_var(App::kXmlNameVar, c.output);
    tk({app->start_btn(), "invoke"});
    // ASSERT rather than EXPECT, because the next check reads element 0.
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0],
              (RecordingDesktop::Box{"error", "Hiba", "Válaszd ki a fájlt és a mappát!"}));
  }
  // The refusal comes before any output is written.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "import.xml"));
}

TEST_F(MainWindowTest, EnterStartsTheRunAsTheButtonDoes) {
  for (const char* key : {"<Return>", "<KP_Enter>"}) {
    for (const char* widget : {".frame.docx_entry", ".frame.xml_entry", ".frame.start", "."}) {
      SCOPED_TRACE(std::string(key) + " in " + widget);
      desktop.boxes.clear();
      // Tk delivers key events to the window that has the focus, and -force takes it even when the
      // window manager has not given it to this application.
      tk({"focus", "-force", widget});
      tk({"event", "generate", widget, key});
      tk({"update"});
      // Both paths are empty: the button's refusal.
      ASSERT_EQ(desktop.boxes.size(), 1u);
      EXPECT_EQ(desktop.boxes[0],
                (RecordingDesktop::Box{"error", "Hiba", "Válaszd ki a fájlt és a mappát!"}));
    }
  }
  // A disabled button is not pressed by the key either.
  tk({app->start_btn(), "state", "disabled"});
  desktop.boxes.clear();
  tk({"focus", "-force", ".frame.xml_entry"});
  tk({"event", "generate", ".frame.xml_entry", "<Return>"});
  EXPECT_EQ(desktop.boxes.size(), 0u);
  // Enabled again so that the dialog check below cannot pass merely because the button is
  // disabled.
  tk({app->start_btn(), "state", "!disabled"});

  // Enter in a dialog, a window of its own, starts nothing.
  app->show_info();
  // The open dialog holds the grab, which gives its path without the test having to know its name.
  std::string dialog = tk({"grab", "current"});
  ASSERT_NE(dialog, "");
  tk({"focus", "-force", dialog + ".close"});
  tk({"update"});
  // Without the focus in the dialog the key would go elsewhere and the empty box list would prove
  // nothing about dialogs.
  ASSERT_EQ(tk({"focus"}), dialog + ".close");
  tk({"event", "generate", dialog + ".close", "<Return>"});
  tk({"update"});
  EXPECT_EQ(desktop.boxes.size(), 0u);
}

TEST_F(MainWindowTest, ClosingTheWindowEndsTheEventLoop) {
  // Queued before the loop starts, since nothing after run_event_loop() runs until the loop ends.
  // A loop that outlived its window would hang here instead of failing a check.
  tk({"after", "idle", "destroy", "."});
  run_event_loop();
  // Reached once the root window is gone; Tk refuses every further call.
  EXPECT_THROW(tk({"winfo", "exists", "."}), Failure);
}

class WindowWithoutIconTest : public WindowTest {
 protected:
  // Takes the place of the base SetUp, which is not called. The icon has to be gone before open(),
  // because the window looks for it while opening.
  void SetUp() override {
    std::filesystem::remove(dir.file("pelkor_x.png"));
    open();
  }
};

TEST_F(WindowWithoutIconTest, OpensWithoutIconAndSaysWhyOnce) {
  std::string path = dir.path().string() + "/pelkor_x.png";
  // Comparing the whole text, not searching in it, is what proves that the message appears once
  // and nothing else was reported.
  EXPECT_EQ(diagnostics.str(),
            "Ikon hiba: couldn't open \"" + path + "\": no such file or directory\n");
  EXPECT_EQ(app->img(), "");
  EXPECT_EQ(tk({"image", "names"}).find("pelkor_icon"), std::string::npos);
  // Everything else is there and works.
  EXPECT_EQ(tk({"wm", "title", "."}), "Pelkor _ Docx to BookLibrary XML Converter");
  EXPECT_EQ(tk({"winfo", "width", "."}), "500");
  EXPECT_EQ(tk({"pack", "slaves", "."}), ".frame .about_link .info_link .review_link");
  // The document path is still empty, so a working button answers with its one refusal box.
  tk({app->start_btn(), "invoke"});
  EXPECT_EQ(desktop.boxes.size(), 1u);
}

}  // namespace
