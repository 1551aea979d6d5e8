// The review window's "Feltöltés a webhelyre…" under Xvfb, against OpenSSH's sshd started by the
// test on 127.0.0.1. The client's home and settings folder are the test's.
#include "window/upload_dialog.h"

#include <gtest/gtest.h>
#include <tcl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "testing/cli_test_support.h"
#include "testing/sftp_server.h"
#include "testing/tcp_proxy.h"
#include "testing/test_account.h"
#include "testing/upload_catalogue.h"
#include "testing/upload_test_support.h"
#include "testing/window_fixture.h"
#include "window/review_window.h"
#include "window/upload_settings.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable, or removes it, for the length of a test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Every file below `folder` whose bytes hold `text`.
std::vector<std::string> files_holding(const std::string& folder, const std::string& text) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file() && read_file(entry.path()).find(text) != std::string::npos) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

class UploadDialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    SftpServerOptions options;
    options.password_user = SftpServer::refusal({.password_user = true}).empty();
    std::string refusal = SftpServer::refusal(options);
    if (!refusal.empty()) GTEST_SKIP() << "sshd cannot run here: " << refusal;
    server_ = std::make_unique<SftpServer>(dir.file("server"), options);
    // With a password user the test logs in with the password alone; without one, by key.
    user_ = options.password_user ? kTestUser : SftpServer::key_user();
    if (options.password_user) server_->remove_client_key();
    home_.emplace("HOME", server_->client_home());
    config_.emplace("XDG_CONFIG_HOME", dir.file("config"));
    agent_.emplace("SSH_AUTH_SOCK", std::nullopt);

    write_covered_catalogue(dir, 400'000, 500'000, 600'000);
    interp.set_var(App::kDocxPathVar, dir.file("katalógus.docx"));
    interp.set_var(App::kImgPathVar, dir.file("borítók"));
    click(".review_link");
    tk({".review.buttons.upload", "invoke"});
  }

  void fill(const std::string& address, const std::string& password) {
    interp.set_var(UploadDialog::kAddressVar, address);
    interp.set_var(UploadDialog::kPasswordVar, password);
  }

  std::string password() const {
    return user_ == kTestUser ? kTestPassword : "Nem kell-jelszó 9";
  }

  std::unique_ptr<SftpServer> server_;
  std::string user_;
  std::optional<ScopedVariable> home_, config_, agent_;
};

TEST_F(UploadDialogTest, UploadsRemembersTheAddressAndKeepsThePasswordNowhere) {
  if (IsSkipped()) return;
  ASSERT_EQ(tk({"winfo", "exists", UploadDialog::kWindow}), "1");
  EXPECT_EQ(tk({"wm", "transient", UploadDialog::kWindow}), ".review");
  fill(server_->address(user_), password());
  desktop.yes_no_answers = {true};
  EXPECT_EQ(tk({UploadDialog::kCancelButton, "cget", "-text"}), "Mégse");
  tk({UploadDialog::kStartButton, "invoke"});
  // Ended, the button only closes.
  EXPECT_EQ(tk({UploadDialog::kCancelButton, "cget", "-text"}), "Bezárás");

  ASSERT_EQ(desktop.boxes.size(), 2u) << testing::PrintToString(desktop.boxes);
  EXPECT_EQ(desktop.boxes[0].kind, "question");
  EXPECT_EQ(desktop.boxes[0].title, "Ismeretlen szerver");
  EXPECT_NE(desktop.boxes[0].text.find(server_->host_key_fingerprint()), std::string::npos);
  EXPECT_NE(desktop.boxes[0].text.find("\nNem: a program nem kapcsolódik"), std::string::npos);
  EXPECT_EQ(desktop.boxes[1].kind, "info") << desktop.boxes[1].text;
  EXPECT_EQ(desktop.boxes[1].title, "Kész");
  EXPECT_TRUE(desktop.boxes[1].text.starts_with(
      "Feltöltve: 3, már fent volt: 0, lecserélve: 0, sikertelen: 0.\n"
      "A szerver gépkulcsa bekerült ide: " + server_->known_hosts()))
      << desktop.boxes[1].text;
  EXPECT_EQ(desktop.box_parents, (std::vector<std::string>{".upload", ".upload"}));
  EXPECT_EQ(names_in(server_->covers()),
            (std::set<std::string>{"Az ajto.jpg", "Abigel.png", "Tuskevar.jpg"}));
  EXPECT_EQ(interp.get_var(UploadDialog::kProgressVar), "100");

  // The address is remembered, the password nowhere: not in the settings, not in the
  // environment, not in the client's home.
  EXPECT_EQ(load_upload_address(), server_->address(user_));
  EXPECT_TRUE(read_file(settings_folder() + "/upload.conf").find(server_->address(user_)) !=
              std::string::npos);
  EXPECT_EQ(fs::status(settings_folder() + "/upload.conf").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(files_holding(dir.file("config"), password()).empty());
  EXPECT_TRUE(files_holding(server_->client_home(), password()).empty());
  EXPECT_EQ(read_file("/proc/self/environ").find(password()), std::string::npos);

  // A picture changed since: asked about, and kept as it is when the answer is no.
  dir.touch("borítók/Abigél.png", "új borító");
  desktop.boxes.clear();
  desktop.yes_no_answers = {false};
  tk({UploadDialog::kStartButton, "invoke"});
  ASSERT_EQ(desktop.boxes.size(), 2u) << testing::PrintToString(desktop.boxes);
  EXPECT_EQ(desktop.boxes[0].title, "Eltérő képek a webhelyen");
  EXPECT_NE(desktop.boxes[0].text.find("\n'Abigel.png': a szerveren 500000 bájt, "),
            std::string::npos)
      << desktop.boxes[0].text;
  EXPECT_NE(desktop.boxes[1].text.find("nem cserélte le a program: 'Abigel.png'"),
            std::string::npos)
      << desktop.boxes[1].text;
  EXPECT_EQ(fs::file_size(server_->covers() + "/Abigel.png"), 500'000u);
  // One picture is "őt", two are "őket".
  EXPECT_NE(desktop.boxes[0].text.find("\n\nLecseréled őt a mostanira?\nIgen: "),
            std::string::npos)
      << desktop.boxes[0].text;
  dir.touch("borítók/Az ajtó.jpg", "új borító");
  desktop.boxes.clear();
  desktop.yes_no_answers = {false};
  tk({UploadDialog::kStartButton, "invoke"});
  ASSERT_EQ(desktop.boxes.size(), 2u) << testing::PrintToString(desktop.boxes);
  EXPECT_TRUE(desktop.boxes[0].text.starts_with("2 kép más tartalommal már fent van"))
      << desktop.boxes[0].text;
  EXPECT_NE(desktop.boxes[0].text.find("\n\nLecseréled őket a mostaniakra?\nIgen: "),
            std::string::npos)
      << desktop.boxes[0].text;

  // Closed, the password goes; opened again, the address is there.
  tk({UploadDialog::kCancelButton, "invoke"});
  EXPECT_EQ(tk({"winfo", "exists", UploadDialog::kWindow}), "0");
  EXPECT_EQ(interp.get_var(UploadDialog::kPasswordVar), "");
  interp.set_var(UploadDialog::kAddressVar, "");
  tk({".review.buttons.upload", "invoke"});
  EXPECT_EQ(interp.get_var(UploadDialog::kAddressVar), server_->address(user_));
}

// The link stops carrying anything once the first cover is in place, and "Mégse" is pressed at
// that moment: what is on its way is cut at once, not after the stall limit; the covers put in
// place before stay, no part of a picture takes its name, and the summary counts what is on the
// server. How many are in place by then depends on the connections' race, not on the dialog.
struct StallAndCancel {
  TcpProxy* proxy;
  bool pressed = false;
};

int stall_link_and_cancel(ClientData data, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
  auto* once = static_cast<StallAndCancel*>(data);
  if (once->pressed) return TCL_OK;
  once->pressed = true;
  once->proxy->set_mode(TcpProxy::Mode::kStall);
  Tcl_Obj* cancel = Tcl_NewStringObj("upload_cancel", -1);
  Tcl_IncrRefCount(cancel);
  int result = Tcl_EvalObjv(interp, 1, &cancel, 0);
  Tcl_DecrRefCount(cancel);
  return result;
}

TEST_F(UploadDialogTest, CancelCutsTheTransferAtOnce) {
  if (IsSkipped()) return;
  // Large enough that the two left cannot both arrive between the first one's arrival and the
  // moment the dialog shows it.
  dir.touch("borítók/Abigél.png", picture_bytes(8'000'000, 2));
  dir.touch("borítók/Tüskevár.jpg", picture_bytes(9'000'000, 3));
  TcpProxy proxy(server_->port());
  server_->trust_host_key("", proxy.port());
  std::string address = server_->address(user_);
  std::string port = ":" + std::to_string(server_->port());
  fill(address.replace(address.find(port), port.size(), ":" + std::to_string(proxy.port())),
       password());
  StallAndCancel once{&proxy};
  Tcl_CreateObjCommand(interp.raw(), "stall_link_and_cancel", stall_link_and_cancel, &once,
                       nullptr);
  tk({"trace", "add", "variable", UploadDialog::kStatusVar, "write",
      "apply {{args} {if {[string match {*Kész: 1/3*} $::upload_status]} "
      "{stall_link_and_cancel}}}"});
  auto started = std::chrono::steady_clock::now();
  tk({UploadDialog::kStartButton, "invoke"});
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  Tcl_DeleteCommand(interp.raw(), "stall_link_and_cancel");
  ASSERT_TRUE(once.pressed);
  // The stall limit is a minute; a cancel that waits for it is the fault.
  EXPECT_LT(seconds, 20.0);
  std::set<std::string> whole;
  for (const std::string& name : names_in(server_->covers())) {
    if (!name.starts_with(".")) whole.insert(name);
  }
  ASSERT_GE(whole.size(), 1u);
  ASSERT_LE(whole.size(), 2u);
  for (const std::string& name : whole) {
    EXPECT_EQ(fs::file_size(server_->covers() + "/" + name) % 100'000, 0u) << name;
  }
  ASSERT_EQ(desktop.boxes.size(), 1u) << testing::PrintToString(desktop.boxes);
  EXPECT_EQ(desktop.boxes[0].title, "Feltöltés");
  const std::string summary = "Feltöltve: " + std::to_string(whole.size()) + ",";
  const std::string left_out =
      "A feltöltés megszakítva: " + std::to_string(3 - whole.size()) + " kép maradt el";
  EXPECT_NE(desktop.boxes[0].text.find(summary), std::string::npos) << desktop.boxes[0].text;
  EXPECT_NE(desktop.boxes[0].text.find(left_out), std::string::npos) << desktop.boxes[0].text;
  EXPECT_EQ(tk({UploadDialog::kStartButton, "instate", "disabled"}), "0");
}

TEST_F(UploadDialogTest, AddressesThatCannotBeUsedAreRefusedBeforeConnecting) {
  if (IsSkipped()) return;
  struct Case {
    const char* address;
    const char* begins;
  } cases[] = {
      {"ftp://anna@127.0.0.1:1/public_html", "A titkosítatlan FTP (ftp://) a jelszót"},
      {"sftp://anna:titok@127.0.0.1/x", "A webhely címe nem tartalmazhat jelszót"},
      {"", "Add meg a webhely címét"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    desktop.boxes.clear();
    fill(c.address, "");
    tk({UploadDialog::kStartButton, "invoke"});
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].kind, "error");
    EXPECT_TRUE(desktop.boxes[0].text.starts_with(c.begins)) << desktop.boxes[0].text;
  }
  EXPECT_TRUE(files_holding(dir.file("config"), "titok").empty());
}

}  // namespace
