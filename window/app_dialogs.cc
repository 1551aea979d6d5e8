#include "window/app.h"

#include <string>

#include "base/failure.h"
#include "window/desktop.h"
#include "window/dialog_look.h"
#include "window/tcl_interp.h"

namespace {

// Marks a dialog as on its way until it holds the grab, also when that fails.
class PendingDialog {
 public:
  explicit PendingDialog(bool& flag) : flag_(flag) { flag_ = true; }
  ~PendingDialog() { flag_ = false; }
  PendingDialog(const PendingDialog&) = delete;
  PendingDialog& operator=(const PendingDialog&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// The Information and About dialogs: twins built by one builder, differing only in their look.
void App::show_info() { open_dialog(info_dialog_look()); }
void App::show_about() { open_dialog(about_dialog_look()); }
void App::open_project_page() { desktop_.open_url(project_url()); }

void App::open_dialog(const DialogLook& look) {
  // Waiting for the dialog to show lets events through before it holds the grab. A click that
  // arrives then, the second press of a double click say, would open a second dialog, and closing
  // either would free the main window while the other still stands.
  if (dialog_pending_) return;
  // Every click builds a new dialog; a name of its own keeps it apart from one closing meanwhile.
  std::string dialog = ".dialog" + std::to_string(++dialogs_opened_);
  root_.call({"toplevel", dialog});
  root_.call({"wm", "title", dialog, look.title});
  root_.call({"wm", "geometry", dialog, look.size});
  root_.call({"wm", "resizable", dialog, "0", "0"});
  root_.call({"wm", "transient", dialog, "."});
  {
    PendingDialog pending(dialog_pending_);
    root_.call({"tkwait", "visibility", dialog});
    root_.call({"grab", "set", dialog});
  }
  try {
    // Without a loaded icon the image does not exist and Tk refuses; a dialog goes without.
    root_.call({"wm", "iconphoto", dialog, kIconImage});
  } catch (const Failure&) {
  }

  std::string frame = dialog + ".frame";
  root_.call({"ttk::frame", frame, "-padding", "20"});
  root_.call({"pack", frame, "-fill", "both", "-expand", "1"});

  std::string logo;
  try {
    logo = root_.call({"image", "create", "photo"});
    // Every fifth pixel of every fifth row, counted from 0: a fifth of the size, rounded up.
    root_.call({logo, "copy", kIconImage, "-subsample", "5", "5"});
    root_.call({"label", frame + ".logo", "-image", logo});
    root_.call({"pack", frame + ".logo", "-side", "top", "-pady", "0 10"});
    // Tk images outlive the widgets that show them; this one goes with its label.
    root_.call(
        {"bind", frame + ".logo", "<Destroy>", root_.call({"list", "image", "delete", logo})});
  } catch (const Failure& failure) {
    diagnostics_ << "Logó betöltési hiba: " << failure.what() << std::endl;
    if (!logo.empty()) root_.call({"image", "delete", logo});
  }

  root_.call({"label", frame + ".text", "-text", look.text, "-justify", "center", "-fg", "black",
              "-font", "Helvetica 10", "-wraplength", look.wrap_length});
  root_.call({"pack", frame + ".text", "-expand", "1"});

  root_.call({"label", frame + ".link", "-text", "Projekt a weben", "-fg", "green", "-cursor",
              "hand2", "-font", "Helvetica 9 underline"});
  root_.call({"pack", frame + ".link"});
  root_.call({"bind", frame + ".link", "<Button-1>", "open_project_page"});

  root_.call({"ttk::button", dialog + ".close", "-text", "Bezárás", "-command",
              root_.call({"list", "destroy", dialog})});
  root_.call({"pack", dialog + ".close", "-pady", "0 10"});
}
