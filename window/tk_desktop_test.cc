#include "window/tk_desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/broken_lines.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"
#include "testing/working_dir.h"
#include "testing/xvfb.h"
#include "window/tcl_interp.h"

namespace {

// The locale of a desktop without Hungarian, set before Tk reads it.
struct EnglishLocale {
  ScopedEnv lc_all{"LC_ALL", std::nullopt};
  ScopedEnv lc_messages{"LC_MESSAGES", std::nullopt};
  ScopedEnv lang{"LANG", "C.UTF-8"};
};

// Tk's own boxes wait for the user. These tests answer them from a timer, through the widget
// names of Tk's library dialogs, and record what the boxes showed into Tcl variables.
class TkDesktopTest : public testing::Test, private EnglishLocale {
 protected:
  static void SetUpTestSuite() { ensure_display(); }

  TkDesktopTest() : desktop(interp), in_dir_(dir.path()) {
    interp.call({"proc", "answer_when_shown", "window script",
                 "if {[winfo exists $window] && [winfo ismapped $window]} {"
                 "  after 50 [list uplevel #0 $script]"
                 "} else {"
                 "  after 50 [list answer_when_shown $window $script]"
                 "}"});
  }
  void answer(const std::string& window, const std::string& script) {
    interp.call({"answer_when_shown", window, script});
  }

  TempDir dir;
  Interp interp;
  TkDesktop desktop;

 private:
  WorkingDir in_dir_;
};

const std::string kHostile = "[exec touch pwned] $env(HOME) {x} \\n \"q\" 'a' ; 📚 Árvíztűrő";

TEST_F(TkDesktopTest, MessageBoxesShowTitleAndTextLiterally) {
  const std::string box = ".__tk__messagebox";
  const std::string record =
      "set ::title [wm title .__tk__messagebox];"
      "set ::text [.__tk__messagebox.msg cget -text];"
      ".__tk__messagebox.ok invoke";
  answer(box, record);
  desktop.show_error("Hiba történt", kHostile + "\nmásodik sor");
  EXPECT_EQ(interp.get_var("title"), "Hiba történt");
  EXPECT_EQ(interp.get_var("text"), kHostile + "\nmásodik sor");

  answer(box, record);
  desktop.show_info(kHostile, "Sikeresen generálva: " + kHostile + "\n3 könyv feldolgozva.");
  EXPECT_EQ(interp.get_var("title"), kHostile);
  EXPECT_EQ(interp.get_var("text"), "Sikeresen generálva: " + kHostile + "\n3 könyv feldolgozva.");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
}

// A path longer than the box is wide goes on the next lines after a slash, never inside a name.
TEST_F(TkDesktopTest, LongPathsInBoxesBreakAfterSlashes) {
  std::string path;
  for (int i = 0; i < 12; ++i) path += "/könyvtár_" + std::to_string(i);
  path += "/clean.xml";
  answer(".__tk__messagebox",
         "set ::text [.__tk__messagebox.msg cget -text]; .__tk__messagebox.ok invoke");
  desktop.show_info("Kész", "Sikeresen generálva: " + path);
  std::vector<std::string> lines = broken_lines(interp.get_var("text"));
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i + 1 < lines.size()) {
      EXPECT_TRUE(lines[i].ends_with("/")) << lines[i];
    }
    joined += lines[i];
  }
  EXPECT_EQ(joined, "Sikeresen generálva: " + path);
}

// The files the open dialog lists under each of its types, in the order of the types menu, into
// the Tcl list ::listed; then it is cancelled.
const char kListEachType[] =
    "set menu .__tk_filedialog.contents.f2.menu.m;"
    "set icons .__tk_filedialog.contents.icons;"
    "set ::listed {};"
    "for {set type 0} {$type <= [$menu index end]} {incr type} {"
    "  $menu invoke $type;"
    "  update idletasks;"
    "  set files {};"
    "  for {set i 0} {$i < [$icons index end]} {incr i} { lappend files [$icons get $i] };"
    "  lappend ::listed $files"
    "};"
    ".__tk_filedialog.contents.f2.cancel invoke";

TEST_F(TkDesktopTest, DocumentPickerOffersWordOpenDocumentRtfThenEveryFile) {
  answer(".__tk_filedialog",
         "set ::labels {};"
         "for {set i 0} {$i <= [.__tk_filedialog.contents.f2.menu.m index end]} {incr i} {"
         "  lappend ::labels [.__tk_filedialog.contents.f2.menu.m entrycget $i -label]"
         "};"
         "set ::shown [.__tk_filedialog.contents.f2.menu cget -text];"
         "set ::title [wm title .__tk_filedialog];"
         "set ::buttons [list [.__tk_filedialog.contents.f2.ok cget -text]"
         "                    [.__tk_filedialog.contents.f2.cancel cget -text]];"
         ".__tk_filedialog.contents.f2.cancel invoke");
  EXPECT_EQ(desktop.pick_docx(), "");
  // Tk names the first four patterns of a type: the lower-case ones come first.
  EXPECT_EQ(interp.get_var("labels"),
            "{Word documents (*.docx,*.docm,*.dotx,*.doc,...)} "
            "{OpenDocument text (*.odt,*.ott,*.fodt,*.ODT,...)} "
            "{RTF documents (*.rtf,*.RTF)} {Minden fájl (*)}");
  // The default.
  EXPECT_EQ(interp.get_var("shown"), "Word documents (*.docx,*.docm,*.dotx,*.doc,...)");
  // Hungarian under an English locale.
  EXPECT_EQ(interp.get_var("title"), "Megnyitás");
  EXPECT_EQ(interp.get_var("buttons"), "Megnyitás Mégse");
}

// Linux file names are case-sensitive, and so are Tk's patterns: upper-case names are listed
// only because the types name them.
TEST_F(TkDesktopTest, DocumentPickerListsNamesOfEitherCase) {
  for (const char* name : {"könyv.docx", "NAGY.DOCX", "makró.docm", "sablon.DOTX", "régi.ODT",
                           "új.fodt", "jegyzet.txt", "kép.jpg", "ÖREG.DOC", "levél.RTF"})
    dir.touch(name);
  answer(".__tk_filedialog", kListEachType);
  EXPECT_EQ(desktop.pick_docx(), "");
  EXPECT_EQ(interp.get_var("listed"),
            "{könyv.docx makró.docm NAGY.DOCX sablon.DOTX ÖREG.DOC} {régi.ODT új.fodt} levél.RTF "
            "{jegyzet.txt kép.jpg könyv.docx levél.RTF makró.docm NAGY.DOCX régi.ODT sablon.DOTX "
            "ÖREG.DOC új.fodt}");
}

TEST_F(TkDesktopTest, PickedNamesComeBackLiterally) {
  // A file name full of Tcl's special characters and a character beyond the BMP.
  std::string name = "könyv [exec touch pwned] $x {y} \\ \"z\" 📚.docx";
  std::string path = dir.touch(name);
  interp.set_var("picked", path);
  answer(".__tk_filedialog",
         ".__tk_filedialog.contents.f2.ent delete 0 end;"
         ".__tk_filedialog.contents.f2.ent insert 0 $::picked;"
         ".__tk_filedialog.contents.f2.ok invoke");
  EXPECT_EQ(desktop.pick_docx(), path);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
}

TEST_F(TkDesktopTest, FolderPickerCancelGivesEmptyText) {
  answer(".__tk_choosedir", ".__tk_choosedir.contents.f2.cancel invoke");
  EXPECT_EQ(desktop.pick_folder(), "");
}

// A question that accepts something risky: Hungarian buttons under an English locale, and Enter
// alone gives the safe answer.
TEST_F(TkDesktopTest, QuestionsAnswerInHungarianAndFocusNo) {
  interp.call({"toplevel", ".upload"});
  answer(".upload.__tk__messagebox",
         "set ::buttons [list [.upload.__tk__messagebox.yes cget -text]"
         "                    [.upload.__tk__messagebox.no cget -text]];"
         "set ::focused [focus -lastfor .upload.__tk__messagebox];"
         "focus -force $::focused;"
         "event generate $::focused <Return>");
  EXPECT_FALSE(desktop.ask_yes_no_over(".upload", "Ismeretlen szerver", "Elfogadod?"));
  EXPECT_EQ(interp.get_var("buttons"), "Igen Nem");
  EXPECT_EQ(interp.get_var("focused"), ".upload.__tk__messagebox.no");

  answer(".upload.__tk__messagebox", ".upload.__tk__messagebox.yes invoke");
  EXPECT_TRUE(desktop.ask_yes_no_over(".upload", "Ismeretlen szerver", "Elfogadod?"));
}

// The review window's boxes and pickers stand over it, not over the main window.
TEST_F(TkDesktopTest, ReviewBoxesAndPickersBelongToTheirWindow) {
  interp.call({"toplevel", ".review"});
  answer(".review.__tk__messagebox",
         "set ::title [wm title .review.__tk__messagebox];"
         "set ::text [.review.__tk__messagebox.msg cget -text];"
         ".review.__tk__messagebox.ok invoke");
  desktop.show_info_over(".review", "Kész", kHostile);
  EXPECT_EQ(interp.get_var("title"), "Kész");
  EXPECT_EQ(interp.get_var("text"), kHostile);

  // The save picker offers the name in the folder, and adds .html to a name typed without it.
  std::string folder = dir.path().string() + "/mappa " + kHostile;
  std::filesystem::create_directory(folder);
  answer(".review.__tk_filedialog",
         "set ::title [wm title .review.__tk_filedialog];"
         "set ::offered [.review.__tk_filedialog.contents.f2.ent get];"
         "set ::types [.review.__tk_filedialog.contents.f2.menu cget -text];"
         ".review.__tk_filedialog.contents.f2.ent delete 0 end;"
         ".review.__tk_filedialog.contents.f2.ent insert 0 {jelentés};"
         ".review.__tk_filedialog.contents.f2.ok invoke");
  EXPECT_EQ(desktop.pick_html_file(".review", "HTML jelentés mentése", folder, "katalógus.html"),
            folder + "/jelentés.html");
  EXPECT_EQ(interp.get_var("title"), "HTML jelentés mentése");
  EXPECT_EQ(interp.get_var("offered"), "katalógus.html");
  EXPECT_EQ(interp.get_var("types"), "HTML oldal (*.html,*.htm)");

  // A folder that does not exist yet can be given, confirmed by a second OK as Tk asks: the
  // copies create it.
  std::string target = dir.path().string() + "/új mappa";
  interp.set_var("target", target);
  answer(".review.__tk_choosedir",
         ".review.__tk_choosedir.contents.f2.ent delete 0 end;"
         ".review.__tk_choosedir.contents.f2.ent insert 0 $::target;"
         ".review.__tk_choosedir.contents.f2.ok invoke;"
         ".review.__tk_choosedir.contents.f2.ok invoke");
  EXPECT_EQ(desktop.pick_target_folder(".review", "Hová kerüljenek a borítók?"), target);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
}

}  // namespace
