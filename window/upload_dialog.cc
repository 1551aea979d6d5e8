/*
 * Runs the upload dialog: fields bound to Tcl variables, a connection that plans the upload, then
 * the sending. start() reads the fields, asks covers_ for the images and calls prepare() and,
 * after a question if files differ, send(); both hand their slow part to in_background(). The
 * sending thread touches no widget: it writes status and percent into Progress under the mutex,
 * and refresh() copies them into Tcl. During a run cancel() raises an atomic flag whose address
 * the work was given, and start() restores the inputs once the run has ended.
 */
#include "window/upload_dialog.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "base/failure.h"
#include "upload/cover_upload.h"
#include "upload/upload_texts.h"
#include "window/background_work.h"
#include "window/desktop.h"
#include "window/member_commands.h"
#include "window/tcl_interp.h"
#include "window/upload_settings.h"

// The dialog's widgets, its two steps off the event loop (connect and plan, then send), and the
// questions in between.

namespace {

const std::string kDialog = UploadDialog::kWindow;

// The names must match the commands that build() ties to the buttons, keys and close box.
const MemberCommand kCommands[] = {
    {"upload_start", run_member<UploadDialog, &UploadDialog::start>},
    {"upload_cancel", run_member<UploadDialog, &UploadDialog::cancel>},
};

// Risky questions say what each answer does; "Nem", the safe one, is what Enter gives.
const char kReplaceOneQuestion[] =
    "\n\nLecseréled őt a mostanira?\n"
    "Igen: a webhelyen levő képet felülírja a mostani.\n"
    "Nem: a webhelyen levő kép marad, a többi kép feltöltődik.";
const char kReplaceManyQuestion[] =
    "\n\nLecseréled őket a mostaniakra?\n"
    "Igen: a webhelyen levő képeket felülírják a mostaniak.\n"
    "Nem: a webhelyen levő képek maradnak, a többi kép feltöltődik.";
// Begins with a blank line because it is appended to the text of the UnknownHostKey.
const char kHostKeyQuestion[] =
    "\n\nElfogadod ezt a kulcsot?\n"
    "Igen: a program beírja a known_hosts fájlba, feltölti a képeket, és legközelebb nem kérdez.\n"
    "Nem: a program nem kapcsolódik, egy kép sem kerül fel.";

// The lines of the plan that name the files the site holds differently.
std::string changed_lines(const SiteAddress& address, const UploadPlan& plan) {
  // Each name gets a newline in front, so the result can follow the question's first line
  // directly: "Eltér: a.jpg" adds "\na.jpg".
  std::string text;
  std::string all = upload_plan_text(address, plan);
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    const std::string prefix = "Eltér: ";
    if (line.starts_with(prefix)) {
      // Two appends, not "\n" + ...: GCC 12 warns falsely (-Wrestrict) of that sum inlined.
      text += '\n';
      // prefix.size() counts bytes, 8 here since "é" takes two, and append() skips bytes too, so
      // the name starts at the right place.
      text.append(line, prefix.size());
    }
    // After a last line without a newline this is all.size() + 1, which ends the loop.
    start = end + 1;
  }
  return text;
}

}  // namespace

// What the sending thread tells the window, under the lock.
struct UploadDialog::Progress {
  // Guards the three fields below.
  std::mutex mutex;
  std::string status;
  double percent = 0;
  // Points to the local object of in_background() while that runs, null otherwise.
  BackgroundWork* work = nullptr;
};

// Creates no window, only the Tcl commands, so they exist before build() names them.
UploadDialog::UploadDialog(Interp& root, Desktop& desktop, std::string parent,
                           std::vector<std::string> busy_windows,
                           std::function<std::vector<NamedCover>()> covers)
    : root_(root),
      desktop_(desktop),
      parent_(std::move(parent)),
      busy_windows_(std::move(busy_windows)),
      covers_(std::move(covers)),
      progress_(std::make_unique<Progress>()) {
  create_member_commands(root_.raw(), kCommands, this);
}

// Defined here, where Progress is complete, as the unique_ptr needs to delete it. The commands
// carry `this` and so go with the object.
UploadDialog::~UploadDialog() {
  delete_member_commands(root_.raw(), kCommands);
}

// Asks Tk each time instead of keeping a flag, so a window destroyed in some other way is noticed
// too. A Failure counts as closed.
bool UploadDialog::is_open() {
  try {
    return root_.call({"winfo", "exists", kWindow}) == "1";
  } catch (const Failure&) {
    return false;
  }
}

void UploadDialog::open() {
  if (is_open()) {
    root_.call({"wm", "deiconify", kWindow});
    root_.call({"raise", kWindow});
    return;
  }
  // An address still in the variable from earlier in the session wins over the saved one. "info
  // exists" comes first, so get_var() is reached only for a variable that is there.
  bool has_address = root_.call({"info", "exists", kAddressVar}) == "1" &&
                     !root_.get_var(kAddressVar).empty();
  if (!has_address) root_.set_var(kAddressVar, load_upload_address());
  // A newly built dialog starts with no password and plain FTP unticked; one that was already open
  // returned above and keeps both.
  root_.set_var(kPasswordVar, "");
  root_.set_var(kPlainFtpVar, "0");
  build();
  set_status("", 0);
}

void UploadDialog::build() {
  root_.call({"toplevel", kDialog});
  root_.call({"wm", "title", kDialog, "Feltöltés a webhelyre"});
  root_.call({"wm", "resizable", kDialog, "0", "0"});
  // "wm transient" fails on a window that does not exist, hence the question first.
  if (root_.call({"winfo", "exists", parent_}) == "1") {
    root_.call({"wm", "transient", kDialog, parent_});
  }
  // Closing the window by its frame takes the same way as "Mégse": during a run it stops the
  // upload and the dialog stays.
  root_.call({"wm", "protocol", kDialog, "WM_DELETE_WINDOW", "upload_cancel"});

  std::string form = kDialog + ".form";
  root_.call({"ttk::frame", form, "-padding", "12 12 12 4"});
  auto label = [&](const std::string& name, const std::string& text, int row) {
    root_.call({"ttk::label", form + "." + name, "-text", text});
    root_.call({"grid", form + "." + name, "-row", std::to_string(row), "-column", "0",
                "-sticky", "w", "-padx", "0 8"});
  };
  auto hint = [&](const std::string& name, const std::string& text, int row) {
    root_.call({"ttk::label", form + "." + name, "-text", text, "-wraplength", "440",
                "-foreground", "gray35"});
    root_.call({"grid", form + "." + name, "-row", std::to_string(row), "-column", "1",
                "-sticky", "w", "-pady", "0 8"});
  };
  label("address_label", "A webhely címe:", 0);
  root_.call({"ttk::entry", form + ".address", "-textvariable", kAddressVar, "-width", "56"});
  root_.call({"grid", form + ".address", "-row", "0", "-column", "1", "-sticky", "ew"});
  hint("address_hint",
       "Például sftp://felhasznalo@tarhely.hu/public_html vagy ftps://… – az útvonal a Joomla "
       "webhely gyökérmappája a szerveren; a képek ennek components/com_booklibrary/covers "
       "mappájába kerülnek.",
       1);
  label("password_label", "Jelszó:", 2);
  root_.call({"ttk::entry", form + ".password", "-textvariable", kPasswordVar, "-show", "•",
              "-width", "30"});
  root_.call({"grid", form + ".password", "-row", "2", "-column", "1", "-sticky", "w"});
  hint("password_hint",
       "SSH-kulccsal vagy SSH-ügynökkel üresen hagyható. A program nem jegyzi meg, és sehová "
       "sem írja.",
       3);
  root_.call({"ttk::checkbutton", form + ".plain", "-variable", kPlainFtpVar, "-text",
              "Titkosítatlan FTP engedélyezése (nem ajánlott: a jelszó és a képek olvashatóan "
              "mennek át a hálózaton)"});
  root_.call({"grid", form + ".plain", "-row", "4", "-column", "0", "-columnspan", "2",
              "-sticky", "w", "-pady", "0 8"});
  root_.call({"ttk::progressbar", form + ".bar", "-maximum", "100", "-variable", kProgressVar});
  root_.call({"grid", form + ".bar", "-row", "5", "-column", "0", "-columnspan", "2",
              "-sticky", "ew"});
  root_.call({"ttk::label", form + ".status", "-textvariable", kStatusVar, "-wraplength", "540"});
  root_.call({"grid", form + ".status", "-row", "6", "-column", "0", "-columnspan", "2",
              "-sticky", "w", "-pady", "4 0"});

  // kStartButton and kCancelButton in the header spell out this path, so the three must change
  // together.
  std::string buttons = kDialog + ".buttons";
  root_.call({"ttk::frame", buttons, "-padding", "12 4 12 12"});
  root_.call({"ttk::button", kCancelButton, "-text", "Mégse", "-command", "upload_cancel"});
  // "-default active" only draws the button as the default; Enter works through the bindings
  // below.
  root_.call({"ttk::button", kStartButton, "-text", "Feltöltés", "-command", "upload_start",
              "-default", "active"});
  // Packed from the right, so the first one packed stands outermost.
  root_.call({"pack", kCancelButton, "-side", "right"});
  root_.call({"pack", kStartButton, "-side", "right", "-padx", "0 6"});
  root_.call({"pack", form, "-side", "top", "-fill", "x"});
  root_.call({"pack", buttons, "-side", "top", "-fill", "x"});
  // A binding on the toplevel also hears keys pressed in its fields, and still fires while the
  // start button is disabled; start() then returns at its running_ check.
  root_.call({"bind", kDialog, "<Return>", "upload_start"});
  root_.call({"bind", kDialog, "<KP_Enter>", "upload_start"});
  root_.call({"bind", kDialog, "<Escape>", "upload_cancel"});
  root_.call({"focus", form + ".address"});
}

void UploadDialog::set_inputs_enabled(bool enabled) {
  if (!is_open()) return;
  const std::string state = enabled ? "!disabled" : "disabled";
  // These paths repeat the names given in build().
  for (const char* name : {".form.address", ".form.password", ".form.plain", ".buttons.start"}) {
    root_.call({kDialog + name, "state", state});
  }
  // Enabled in both cases: a run must be stoppable, and after a stopped run the button is still
  // disabled from cancel().
  root_.call({kCancelButton, "state", "!disabled"});
  // Inputs come back when an upload has ended, and then the button only closes the dialog.
  root_.call({kCancelButton, "configure", "-text", enabled ? "Bezárás" : "Mégse"});
}

// `percent` is cut to a whole number, 99.7 to "99". A Failure is dropped, so a display that cannot
// be updated does not end the upload.
void UploadDialog::set_status(const std::string& text, double percent) {
  try {
    root_.set_var(kStatusVar, text);
    root_.set_var(kProgressVar, std::to_string(static_cast<int>(percent)));
  } catch (const Failure&) {
  }
}

void UploadDialog::refresh() {
  std::string status;
  double percent;
  {
    // Held only for the copy, so the sending thread does not wait while Tcl runs.
    std::lock_guard<std::mutex> lock(progress_->mutex);
    status = progress_->status;
    percent = progress_->percent;
  }
  set_status(status, percent);
}

// Returns when `work` has ended, so callers may use its results at once. What it throws comes out
// here after the cleanup; prepare() depends on that to see an unknown host key.
void UploadDialog::in_background(const std::function<void()>& work) {
  BackgroundWork background;
  {
    std::lock_guard<std::mutex> lock(progress_->mutex);
    progress_->work = &background;
  }
  auto for_busy = [&](const char* action) {
    for (const std::string& window : busy_windows_) {
      // Caught for each window, so trouble with one does not leave the others held or free.
      try {
        if (root_.call({"winfo", "exists", window}) == "1") {
          root_.call({"tk", "busy", action, window});
        }
      } catch (const Failure&) {
      }
    }
  };
  for_busy("hold");
  try {
    background.run(work, [this] { refresh(); });
  } catch (...) {
    for_busy("forget");
    std::lock_guard<std::mutex> lock(progress_->mutex);
    progress_->work = nullptr;
    throw;
  }
  for_busy("forget");
  // Declared after `background`, so `work` is null before that object is destroyed, and a progress
  // step that takes the lock later finds no dangling pointer.
  std::lock_guard<std::mutex> lock(progress_->mutex);
  progress_->work = nullptr;
}

void UploadDialog::start() {
  if (running_) return;
  SiteAddress address;
  try {
    address = parse_site_address(root_.get_var(kAddressVar));
  } catch (const Failure& failure) {
    desktop_.show_error_over(kDialog, "Hiba", failure.what());
    return;
  }
  // The field now shows the address in the form it was parsed to, the same text that is saved.
  root_.set_var(kAddressVar, address.text());
  try {
    save_upload_address(address.text());
  } catch (const Failure&) {
    // Remembering the address is a convenience: the upload goes on without it.
  }
  std::vector<NamedCover> covers;
  try {
    covers = covers_();
  } catch (const std::exception& failure) {
    desktop_.show_error_over(kDialog, "Hiba történt", failure.what());
    return;
  }
  if (covers.empty()) {
    desktop_.show_info_over(kDialog, "Feltöltés",
                            "Egy könyvnek sincs borítóképe, így nincs mit feltölteni.");
    return;
  }
  ConnectOptions options;
  // Everything is read before the run, so later changes in the fields do not reach it.
  options.password = root_.get_var(kPasswordVar);
  options.allow_plain_ftp = root_.get_var(kPlainFtpVar) == "1";
  options.connections = load_upload_connections();
  // cancel() sets this flag on the window's side while the work reads it, which is why it is
  // atomic.
  options.cancel = &cancel_requested_;
  // Set before the first step that lets events in, so a second Enter finds the run under way. The
  // cancel flag is cleared here because an earlier run may have left it set.
  running_ = true;
  cancel_requested_ = false;
  set_inputs_enabled(false);
  CoverUpload upload(address, std::move(covers));
  try {
    if (prepare(upload, options)) {
      // "Mégse" may have come when the plan was already finished, too late to make prepare() fail.
      if (cancel_requested_) {
        set_status("A feltöltés megszakítva: egy kép sem lett feltöltve.", 0);
      } else {
        std::fill(options.password.begin(), options.password.end(), '\0');
        // Stays false without a question when nothing differs.
        bool replace = false;
        const UploadPlan& plan = upload.plan();
        if (!plan.changed.empty()) {
          // Appended piece by piece: a chain of additions here draws a false -Wrestrict from
          // GCC 12 under the package's flags.
          std::string question = std::to_string(plan.changed.size());
          question += " kép más tartalommal már fent van a webhelyen:";
          question += changed_lines(address, plan);
          question += plan.changed.size() == 1 ? kReplaceOneQuestion : kReplaceManyQuestion;
          // The dialog may have been destroyed meanwhile; the box then stands over the parent.
          replace = desktop_.ask_yes_no_over(is_open() ? kDialog : parent_,
                                             "Eltérő képek a webhelyen", question);
        }
        send(upload, replace);
      }
    }
  } catch (...) {
    // Without this reset start() would refuse every later run and cancel() would never close the
    // dialog.
    running_ = false;
    set_inputs_enabled(true);
    throw;
  }
  std::fill(options.password.begin(), options.password.end(), '\0');
  running_ = false;
  set_inputs_enabled(true);
}

// True when the plan is ready. On false the status line already tells why, so start() adds
// nothing.
bool UploadDialog::prepare(CoverUpload& upload, ConnectOptions& options) {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(progress_->mutex);
      progress_->status = "Kapcsolódás: " + upload.address().host_and_port() + "…";
      progress_->percent = 0;
    }
    refresh();
    try {
      in_background([&] { upload.prepare(options); });
      return true;
    } catch (const UnknownHostKey& unknown) {
      // After "Mégse" the question is not asked.
      if (!cancel_requested_ &&
          desktop_.ask_yes_no_over(is_open() ? kDialog : parent_, "Ismeretlen szerver",
                                   std::string(unknown.what()) + kHostKeyQuestion)) {
        // The next round connects again with the fingerprint the user has just accepted; this is
        // the only way the loop repeats.
        options.confirmed_host_key = unknown.fingerprint();
        continue;
      }
      set_status("A feltöltés elmaradt: a szerver kulcsa nincs elfogadva.", 0);
      return false;
    } catch (const std::exception& failure) {
      // "Mégse" cut the connection: that is no failure to show.
      if (cancel_requested_) {
        set_status("A feltöltés megszakítva: egy kép sem lett feltöltve.", 0);
        return false;
      }
      set_status("A feltöltés elmaradt.", 0);
      desktop_.show_error_over(is_open() ? kDialog : parent_, "Hiba történt",
                               std::string(failure.what()) + "\nEgy kép sem lett feltöltve.");
      return false;
    }
  }
}

void UploadDialog::send(CoverUpload& upload, bool replace) {
  UploadOutcome outcome;
  // The bar counts the bytes of the whole run; the text names the file that moved last, several
  // going at once, and how many files are done.
  in_background([&] {
    outcome = upload.run(
        replace,
        [this](const UploadStep& step) {
          // Held through wake(), so in_background() cannot clear the pointer between the test and
          // the call.
          std::lock_guard<std::mutex> lock(progress_->mutex);
          progress_->status = upload_step_text(step) + " – " + upload_run_text(step);
          // 512 of 2048 bytes give 25. A run of no bytes counts as finished, which avoids dividing
          // by zero.
          progress_->percent =
              step.run_size == 0 ? 100.0 : 100.0 * step.run_sent / step.run_size;
          if (progress_->work != nullptr) progress_->work->wake();
        },
        &cancel_requested_);
  });
  std::string summary = upload_summary_text(outcome);
  // The status label takes the summary's first line only; the box below shows all of it.
  set_status(summary.substr(0, summary.find('\n')), outcome.complete() ? 100 : 0);
  std::string text = summary;
  if (!upload.connection().added_host_key.empty()) {
    text += "\nA szerver gépkulcsa bekerült ide: " + upload.connection().known_hosts_file;
  }
  for (const std::string& failure : outcome.failures) text += "\n\n" + failure;
  std::string over = is_open() ? kDialog : parent_;
  // A run stopped by the user without failures falls to the second case: a plain notice, neither
  // "Kész" nor an error.
  if (outcome.complete() && !outcome.cancelled) {
    desktop_.show_info_over(over, "Kész", text);
  } else if (outcome.failures.empty()) {
    desktop_.show_info_over(over, "Feltöltés", text);
  } else {
    desktop_.show_error_over(over, "Hiba történt", text);
  }
}

// During a run this only asks for the end and returns; start() finishes once the work has stopped.
void UploadDialog::cancel() {
  if (running_) {
    cancel_requested_ = true;
    set_status("A feltöltés leáll…", 0);
    try {
      // Shows that the request was taken; set_inputs_enabled() enables the button again at the
      // end.
      root_.call({kCancelButton, "state", "disabled"});
    } catch (const Failure&) {
    }
    return;
  }
  close();
}

// Does not look at running_, which is cancel()'s part. The address stays in its variable for the
// next open().
void UploadDialog::close() {
  // The password is gone with the dialog.
  root_.set_var(kPasswordVar, "");
  if (is_open()) root_.call({"destroy", kDialog});
}
