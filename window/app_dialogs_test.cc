/*
 * Opens the Information and About dialogs in a running Tk window and compares their widgets,
 * texts, grab and leftovers with values written out here. The expected texts are spelled out again
 * instead of being read from the dialog look, so a change of wording there fails here. Tests that
 * cover both dialogs loop over one table: click the link, find the new window by comparing the
 * children of "." before and after, query it through Tcl, then close it. Closing comes before the
 * next click because an open dialog holds the grab. A second fixture removes the icon picture
 * first, to follow the path where the logo fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/window_fixture.h"
#include "window/app.h"

namespace {

// Comparing line by line makes a failure point at the line that differs. getline drops a final
// newline without a trace, so an empty last line is added for it: "a\n" gives "a" and "", while
// "a" gives just "a". Empty text gives no lines at all.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (!text.empty() && text.back() == '\n') lines.push_back("");
  return lines;
}

const char kCredit[] = "Készítette: a Pelkor csapata";
const char kClosing[] = "© 2026 Pelkor. Minden jog fenntartva.";

// One entry is one line of the label, compared exactly, trailing blanks included. Neighbouring
// literals with no comma between them join into a single entry, so a comma added or lost inside a
// sentence changes the number of lines.
const std::vector<std::string> kInfoLines = {
    "Pelkor XML Generátor",
    "",
    kCredit,
    "",
    "Ez a program Word (.docx) táblázataiból vonja ki az adatokat és generál BookLibrary ",
    "kompatibilis XML fájlt, amit aztán simán importálni kell a booklibrary componensébe.",
    "",
    "HASZNÁLATA:",
    "",
    "1.) Válaszd ki a .docx fájlt, ami tartalmazza a könyv adatokat!",
    " - Előtte érdemes átnézni, hogy az egyes táblázatok nincsennek-e véletlenül egyesítve, mert "
    "az hiányt fog okozni.",
    " - Ha hiányzik a szerző, ami előfordul néha, akkor felveszi \"Ismeretlen\" szerzővel.",
    " - Ha nincs ISBN szám, akkor megáll a script és figyelmeztet, hhogy melyik könyvnél hiányzik "
    "az ISBN szám.",
    "2.) Majd válaszd ki a hozzá tartozó képeket tartalmazó mappát, ha mindent jól neveztek el, "
    "akkor szuperül megtalálja a megfelelő címhez tartozó könyvborítókat!",
    " - Ha nem talál képet, szintén figyelmeztet, hogy melyik könyvnél nincs kép találat, és leáll "
    "a script futása.",
    // The covers go up under the names the import file gives them, never "úgy ahogy van".
    "3.) Majd a booklibrary komponensbe importáld a könyveket, a borítóképeket pedig az "
    "„Ellenőrzés” ablak „Feltöltés a webhelyre…” gombjával tedd fel a webhelyre; vagy a "
    "„Borítók másolása…” gombbal készített mappa tartalmát töltsd fel (a phocacommander-rel vagy "
    "bárhogy, ahogy tudod) a \"/components/com_booklibrary/covers/\" mappába: abban a képek már "
    "azon a néven vannak, amelyen az XML fájl hivatkozik rájuk.",
    "",
    "A booklibrary komponensében is történt módosítás, át kellett szerkesztenem a "
    "\"/administrator/components/com_booklibrary\" mappában található "
    "\"admin.booklibrary.class.impexp\" fájlban a 443.sorban kezdődő \"importBooksXML\" függvényt, "
    "hogy minden jól működjön. Bővebb információ a weboldalon lásd lenti link!",
    "",
    kClosing,
};

const std::vector<std::string> kAboutLines = {
    "Pelkor XML Generátor",
    "Verzió: 1.0",
    "",
    kCredit,
    "",
    "Leírás:",
    "Ez a program Word (.docx) táblázatokból",
    "generál BookLibrary kompatibilis XML fájlt.",
    "Az automatikus képkeresés Ratcliff/Obershelp",
    "algoritmust használ.",
    "",
    "BookLibrary kompatibilis XML fájl generátor.",
    kClosing,
};

// The measures are text because Tcl answers in text; the one place that needs a number converts it
// there.
struct DialogCase {
  const char* name;
  const char* link;  // the main window's link that opens it
  const char* title;
  const char* width;
  const char* height;
  const char* wrap_length;
  const std::vector<std::string>* lines;
};

const DialogCase kDialogs[] = {
    {"Information", ".info_link", "Információ", "750", "680", "700", &kInfoLines},
    {"About", ".about_link", "Névjegy", "400", "480", "350", &kAboutLines},
};

class DialogTest : public WindowTest {
 protected:
  // Clicks `link` and returns the one new top-level window.
  std::string open_by_click(const char* link) {
    // Dialogs are named directly below ".", so a new one appears among its children. No new window
    // gives the empty text; two give both paths joined by a blank, which is not a valid window
    // path, so the queries that follow fail instead of passing on one of them.
    std::string before = tk({"winfo", "children", "."});
    click(link);
    std::string after = tk({"winfo", "children", "."});
    std::string added;
    for (const std::string& child : split_words(after))
      if (tk({"lsearch", "-exact", before, child}) == "-1")
        added += (added.empty() ? "" : " ") + child;
    return added;
  }
  // Tcl itself takes the list apart, so an element that Tcl wrapped in braces comes back whole,
  // which cutting at blanks would not ensure.
  std::vector<std::string> split_words(const std::string& list) {
    std::vector<std::string> words;
    int n = std::stoi(tk({"llength", list}));
    for (int i = 0; i < n; ++i) words.push_back(tk({"lindex", list, std::to_string(i)}));
    return words;
  }
};

TEST_F(DialogTest, BuiltAsTheLookSays) {
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.name);
    std::string d = open_by_click(c.link);
    ASSERT_NE(d, "");
    EXPECT_EQ(tk({"winfo", "class", d}), "Toplevel");
    EXPECT_EQ(tk({"winfo", "parent", d}), ".");
    EXPECT_EQ(tk({"wm", "title", d}), c.title);
    EXPECT_EQ(tk({"winfo", "width", d}), c.width);
    EXPECT_EQ(tk({"winfo", "height", d}), c.height);
    EXPECT_EQ(tk({"wm", "resizable", d}), "0 0");
    EXPECT_EQ(tk({"wm", "transient", d}), ".");
    EXPECT_EQ(tk({"grab", "current"}), d);
    EXPECT_EQ(tk({"grab", "status", d}), "local");

    // pack reports its windows in the order they were packed, so this fixes the order as well as
    // the set: the button comes after the frame.
    EXPECT_EQ(tk({"pack", "slaves", d}), d + ".frame " + d + ".close");
    EXPECT_EQ(tk({"winfo", "class", d + ".frame"}), "TFrame");
    EXPECT_EQ(tk({d + ".frame", "cget", "-padding"}), "20");
    EXPECT_EQ(info("pack", d + ".frame", "-fill"), "both");
    EXPECT_EQ(info("pack", d + ".frame", "-expand"), "1");
    EXPECT_EQ(tk({"pack", "slaves", d + ".frame"}),
              d + ".frame.logo " + d + ".frame.text " + d + ".frame.link");

    std::string logo = d + ".frame.logo";
    EXPECT_EQ(tk({"winfo", "class", logo}), "Label");
    std::string image = tk({logo, "cget", "-image"});
    // The logo keeps every fifth pixel, rounded up, so 26 stands for an icon of 126 to 130 pixels
    // a side: 126 keeps pixels 0, 5 and so on up to 125, which is 26 of them.
    EXPECT_EQ(tk({"image", "width", image}), "26");
    EXPECT_EQ(tk({"image", "height", image}), "26");
    EXPECT_EQ(info("pack", logo, "-side"), "top");
    EXPECT_EQ(info("pack", logo, "-pady"), "0 10");

    std::string text = d + ".frame.text";
    EXPECT_EQ(tk({"winfo", "class", text}), "Label");
    EXPECT_EQ(split_lines(tk({text, "cget", "-text"})), *c.lines);
    EXPECT_EQ(tk({text, "cget", "-wraplength"}), c.wrap_length);
    EXPECT_EQ(tk({text, "cget", "-justify"}), "center");
    EXPECT_EQ(tk({text, "cget", "-fg"}), "black");
    EXPECT_EQ(tk({text, "cget", "-font"}), "Helvetica 10");
    EXPECT_EQ(info("pack", text, "-expand"), "1");
    // The builder sets no fill here, so this is pack's default; the label keeps its own width and
    // is centred in the frame.
    EXPECT_EQ(info("pack", text, "-fill"), "none");

    std::string link = d + ".frame.link";
    EXPECT_EQ(tk({"winfo", "class", link}), "Label");
    EXPECT_EQ(tk({link, "cget", "-text"}), "Projekt a weben");
    EXPECT_EQ(tk({link, "cget", "-fg"}), "green");
    EXPECT_EQ(tk({link, "cget", "-cursor"}), "hand2");
    EXPECT_EQ(tk({link, "cget", "-font"}), "Helvetica 9 underline");
    EXPECT_EQ(info("pack", link, "-pady"), "0");

    std::string close = d + ".close";
    EXPECT_EQ(tk({"winfo", "class", close}), "TButton");
    // The size is fixed: the text and the button below it get all the room they ask for.
    for (const std::string& shown : {text, close}) {
      SCOPED_TRACE(shown);
      // A label or button given less than it requests is cut off without any error, so a longer
      // text would otherwise go unnoticed.
      EXPECT_GE(std::stoi(tk({"winfo", "height", shown})),
                std::stoi(tk({"winfo", "reqheight", shown})));
    }
    // The button's lower edge must lie inside the window: for About, y plus height may reach 480
    // at most.
    EXPECT_LE(std::stoi(tk({"winfo", "y", close})) + std::stoi(tk({"winfo", "height", close})),
              std::stoi(c.height));
    EXPECT_EQ(tk({close, "cget", "-text"}), "Bezárás");
    EXPECT_EQ(info("pack", close, "-pady"), "0 10");

    tk({close, "invoke"});
    tk({"update"});
  }
  // A logo that fails to load is caught and only reported here, so an empty stream shows that
  // neither dialog took that path.
  EXPECT_EQ(diagnostics.str(), "");
}

TEST_F(DialogTest, LinkOpensTheProjectPage) {
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.name);
    // Cleared in each round, before the dialog opens, so the comparison below demands exactly one
    // address, opened by this dialog's link and not by opening the dialog.
    desktop.opened_urls.clear();
    std::string d = open_by_click(c.link);
    click(d + ".frame.link");
    EXPECT_EQ(desktop.opened_urls,
              std::vector<std::string>{"https://" PELKOR_WEB_HOST "/viravudurudavereravuvede"});
    tk({d + ".close", "invoke"});
  }
}

TEST_F(DialogTest, CloseDestroysAndGivesInputBack) {
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.name);
    // Taken before the dialog creates its reduced logo, whose removal hangs on the label's Destroy
    // binding. Both lists are sorted below because Tk promises no order for image names.
    std::string images_before = tk({"image", "names"});
    std::string first = open_by_click(c.link);
    // While the dialog holds the grab, the main window's links and fields get no input.
    EXPECT_EQ(tk({"grab", "current"}), first);
    // Both widgets belong to ".", outside the dialog's own tree, which is where a local grab
    // confines the mouse.
    EXPECT_EQ(tk({"winfo", "toplevel", ".info_link"}), ".");
    EXPECT_EQ(tk({"winfo", "toplevel", ".frame.start"}), ".");

    tk({first + ".close", "invoke"});
    tk({"update"});
    EXPECT_EQ(tk({"winfo", "exists", first}), "0");
    EXPECT_EQ(tk({"grab", "current"}), "");
    // The reduced logo went with its dialog.
    EXPECT_EQ(tk({"lsort", tk({"image", "names"})}), tk({"lsort", images_before}));

    // A second opening builds a new dialog with the same content.
    std::string second = open_by_click(c.link);
    ASSERT_NE(second, "");
    // The name ends in a counter that only goes up, so even the name of a destroyed dialog is not
    // used again.
    EXPECT_NE(second, first);
    EXPECT_EQ(split_lines(tk({second + ".frame.text", "cget", "-text"})), *c.lines);
    EXPECT_EQ(tk({"grab", "current"}), second);
    tk({second + ".close", "invoke"});
  }
}

// Tk's default answer to the window manager's close request is to destroy the window, and the
// builder installs no handler of its own. Destroying it directly therefore takes the same way,
// past the Close button.
TEST_F(DialogTest, WindowManagerCloseReleasesTheGrabToo) {
  app->show_about();
  std::string d = tk({"grab", "current"});
  ASSERT_NE(d, "");
  tk({"destroy", d});
  EXPECT_EQ(tk({"grab", "current"}), "");
}

// show_about waits for its window to become visible, and that wait delivers queued events. The
// queued press then reaches open_dialog while dialog_pending_ is set and returns at once; without
// the flag there would be two Toplevels. The title checked at the end tells that the dialog left
// standing is About, not Information.
TEST_F(DialogTest, ClickArrivingWhileADialogIsBuiltOpensNoSecond) {
  // The second press of a double click waits in the queue while the first builds its dialog.
  tk({"event", "generate", ".info_link", "<ButtonPress-1>", "-x", "2", "-y", "2", "-when", "tail"});
  app->show_about();
  tk({"update"});
  std::vector<std::string> dialogs;
  for (const std::string& child : split_words(tk({"winfo", "children", "."})))
    if (tk({"winfo", "class", child}) == "Toplevel") dialogs.push_back(child);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(tk({"wm", "title", dialogs[0]}), "Névjegy");
  EXPECT_EQ(tk({"grab", "current"}), dialogs[0]);
}

class DialogWithoutIconTest : public DialogTest {
 protected:
  // The picture has to be gone before open() starts the window. Whatever starting without it
  // reported is then dropped, so the test counts only what the dialogs write.
  void SetUp() override {
    std::filesystem::remove(dir.file("pelkor_x.png"));
    open();
    diagnostics.str("");
  }
};

TEST_F(DialogWithoutIconTest, EachOpeningSaysOnceAndShowsTheRest) {
  // Each failed opening has already created an empty photo before the copy is refused, and the
  // builder must delete it again.
  std::string images_before = tk({"image", "names"});
  // The part after the prefix is Tk's own message for the refused copy. Setting the window icon
  // fails as well but is swallowed silently, hence one line for an opening and not two.
  const std::string line =
      "Logó betöltési hiba: image \"pelkor_icon\" doesn't exist or is not a photo image\n";
  std::string expected;
  // The second round shows that the failure is reported anew each time: the expected text grows by
  // one line per opening, to four in the end.
  for (int round = 0; round < 2; ++round) {
    for (const DialogCase& c : kDialogs) {
      SCOPED_TRACE(c.name);
      std::string d = open_by_click(c.link);
      expected += line;
      EXPECT_EQ(diagnostics.str(), expected);
      // The copy fails before the logo label is made, so the frame holds just the text and the
      // link.
      EXPECT_EQ(tk({"pack", "slaves", d + ".frame"}), d + ".frame.text " + d + ".frame.link");
      EXPECT_EQ(split_lines(tk({d + ".frame.text", "cget", "-text"})), *c.lines);
      EXPECT_EQ(tk({"winfo", "exists", d + ".close"}), "1");
      EXPECT_EQ(tk({"grab", "current"}), d);
      tk({d + ".close", "invoke"});
    }
  }
  // No photo image was left behind by the failed logos.
  EXPECT_EQ(tk({"image", "names"}), images_before);
}

}  // namespace
