/*
 * Builds the main window and runs what its controls ask for. The widgets name Tcl commands, which
 * the table below leads back to methods of the App. The text of the three fields lives in Tcl
 * variables, shared by the entries, the browse buttons, the conversion and the review window. A
 * conversion keeps the event loop going, so `running_` holds off a second run and the opening of
 * the review until it ends.
 */
#include "window/app.h"

#include <exception>
#include <utility>

#include "base/failure.h"
#include "conversion/conversion.h"
#include "window/busy_work.h"
#include "window/desktop.h"
#include "window/member_commands.h"
#include "window/resource_path.h"
#include "window/review_window.h"
#include "window/success_message.h"
#include "window/tcl_interp.h"

namespace {

// The names here must match the command strings given to the buttons and links in build_form() and
// build_links(); Tcl looks a command up only when it runs, so a mismatch shows up at the click,
// not at start. The constructor and destructor use the same table, so what is registered is also
// removed.
const MemberCommand kCommands[] = {
    {"browse_docx", run_member<App, &App::browse_docx>},
    {"browse_images", run_member<App, &App::browse_images>},
    {"run_process", run_member<App, &App::run_process>},
    {"show_info", run_member<App, &App::show_info>},
    {"show_about", run_member<App, &App::show_about>},
    {"show_review", run_member<App, &App::show_review>},
    {"open_project_page", run_member<App, &App::open_project_page>},
};

}  // namespace

App::App(Interp& root, Desktop& desktop, std::ostream& diagnostics, std::string program_file)
    : root_(root),
      desktop_(desktop),
      diagnostics_(diagnostics),
      program_file_(std::move(program_file)) {
  create_member_commands(root_.raw(), kCommands, this);
  root_.call({"wm", "title", ".", "Pelkor _ Docx to BookLibrary XML Converter"});
  root_.call({"wm", "geometry", ".", "500x380"});
  load_icon();
  build_form();
  build_links();
  // The callback reads the fields each time it is called, so the review window gets their present
  // text, not what they held at construction. It captures `this`, as the commands do, so the App
  // must stay at its address.
  review_ = std::make_unique<ReviewWindow>(root_, desktop_, [this] {
    return CatalogueFields{docx_path(), img_path(), xml_name()};
  });
}

App::~App() {
  // The commands were registered with a pointer to this object; removing them first, while the
  // members still exist, keeps a later script from reaching a destroyed App.
  delete_member_commands(root_.raw(), kCommands);
}

// A Failure here costs only the icon: it is written to the diagnostics and the constructor goes on
// to build the form.
void App::load_icon() {
  try {
    icon_path_ = resource_path("pelkor_x.png", program_file_);
    root_.call({"image", "create", "photo", kIconImage, "-file", icon_path_});
    img_ = kIconImage;
    // For the main window alone: each dialog sets its own.
    root_.call({"wm", "iconphoto", ".", img_});
  } catch (const Failure& failure) {
    diagnostics_ << "Ikon hiba: " << failure.what() << std::endl;
  }
}

void App::build_form() {
  // Set before the entries exist, so each entry shows its starting value as soon as it is linked
  // by -textvariable. A later set_var() on the same variable changes the visible text as well.
  root_.set_var(kDocxPathVar, "");
  root_.set_var(kImgPathVar, "");
  root_.set_var(kXmlNameVar, "import.xml");
  root_.call({"ttk::frame", ".frame", "-padding", "20"});
  root_.call({"pack", ".frame", "-side", "top", "-fill", "both", "-expand", "1"});

  // Each field takes two grid rows: the caption on the even one, the entry on the odd one below,
  // with any browse button beside it in column 1. A pady of "10 0" leaves 10 pixels above and none
  // below.
  auto label = [&](const std::string& path, const std::string& text, const std::string& row,
                   const std::string& pady) {
    root_.call({"ttk::label", path, "-text", text});
    root_.call({"grid", path, "-row", row, "-column", "0", "-sticky", "w", "-pady", pady});
  };
  auto entry = [&](const std::string& path, const char* variable, const std::string& row,
                   const std::string& sticky) {
    root_.call({"ttk::entry", path, "-width", "40", "-textvariable", variable});
    root_.call({"grid", path, "-row", row, "-column", "0", "-sticky", sticky, "-padx", "5"});
  };
  auto browse_button = [&](const std::string& path, const std::string& command,
                           const std::string& row) {
    root_.call({"ttk::button", path, "-text", "Tallózás", "-command", command});
    root_.call({"grid", path, "-row", row, "-column", "1"});
  };

  label(".frame.docx_label", "Docx fájl helye:", "0", "0");
  entry(".frame.docx_entry", kDocxPathVar, "1", "");
  browse_button(".frame.docx_browse", "browse_docx", "1");
  label(".frame.img_label", "Képek mappa helye:", "2", "10 0");
  entry(".frame.img_entry", kImgPathVar, "3", "");
  browse_button(".frame.img_browse", "browse_images", "3");
  label(".frame.xml_label", "Generált XML neve:", "4", "10 0");
  entry(".frame.xml_entry", kXmlNameVar, "5", "w");

  start_btn_ = ".frame.start";
  root_.call({"ttk::button", start_btn_, "-text", "Generálás Indítása", "-command", "run_process"});
  root_.call({"grid", start_btn_, "-row", "8", "-column", "0", "-columnspan", "2", "-pady", "20"});
  // Enter anywhere in the main window presses the button. Dialogs and the review window are
  // top-level windows of their own, outside the bindings of ".".
  for (const char* key : {"<Return>", "<KP_Enter>"})
    root_.call({"bind", ".", key, root_.call({"list", start_btn_, "invoke"})});
}

void App::build_links() {
  // Packed against the bottom in this order, "Névjegy" ends lowest and "Információ" above it.
  auto link = [&](const std::string& path, const std::string& text, const std::string& handler) {
    // A label has no -command option, so the click binding below is what makes it act as a link.
    root_.call({"label", path, "-text", text, "-fg", "blue", "-cursor", "hand2", "-font",
                "{} 8 underline"});
    root_.call({"pack", path, "-side", "bottom", "-anchor", "se", "-padx", "10", "-pady", "5"});
    root_.call({"bind", path, "<Button-1>", handler});
  };
  link(".about_link", "Névjegy", "show_about");
  link(".info_link", "Információ", "show_info");
  // Created last, so it stands directly above "Információ".
  link(".review_link", "Ellenőrzés", "show_review");
}

std::string App::docx_path() { return root_.get_var(kDocxPathVar); }
std::string App::img_path() { return root_.get_var(kImgPathVar); }
std::string App::xml_name() { return root_.get_var(kXmlNameVar); }

void App::browse_docx() {
  std::string picked = desktop_.pick_docx();
  // An empty answer leaves the path picked or typed earlier in place.
  if (!picked.empty()) root_.set_var(kDocxPathVar, picked);
}

void App::browse_images() {
  std::string picked = desktop_.pick_folder();
  if (!picked.empty()) root_.set_var(kImgPathVar, picked);
}

void App::run_process() {
  // The button and the Enter keys stay live during a conversion, so this can be entered again from
  // the event loop.
  if (running_) return;
  std::string docx = docx_path();
  std::string folder = img_path();
  // Only the empty text counts as missing: blanks are a path like any other.
  if (docx.empty() || folder.empty()) {
    desktop_.show_error("Hiba", "Válaszd ki a fájlt és a mappát!");
    return;
  }
  try {
    // All three fields are copied into locals before the work starts; the work reads only these,
    // so edits made in the window meanwhile do not affect the run.
    std::string output = xml_name();
    Extraction extraction;
    // A large catalogue takes a while, and a .doc or RTF one seconds more while LibreOffice
    // converts it: the run goes beside the event loop, and both windows show the busy cursor.
    running_ = true;
    try {
      run_while_busy(root_, {".", ReviewWindow::kWindow},
                     [&] { extraction = convert_catalogue_in_detail(docx, folder, output); });
    } catch (...) {
      // Cleared before the error is passed on to the outer handler; otherwise one failed
      // conversion would block every later run and the review.
      running_ = false;
      throw;
    }
    running_ = false;
    // Shown with the flag already cleared. An exception from building this message also reaches
    // the handler below and is shown as an error.
    desktop_.show_info("Kész", success_message(output, extraction));
  } catch (const std::exception& failure) {
    desktop_.show_error("Hiba történt", failure.what());
  }
}

void App::show_review() {
  if (running_) return;
  // The same refusal as the start button's: a check needs both paths.
  if (docx_path().empty() || img_path().empty()) {
    desktop_.show_error("Hiba", "Válaszd ki a fájlt és a mappát!");
    return;
  }
  // No paths are passed: the window fetches them through the callback given to it in the
  // constructor.
  review_->open();
}
