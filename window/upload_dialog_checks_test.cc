// What the upload dialog does when the user's answers and the server's keys are put to the test:
// under Xvfb, against OpenSSH's sshd started by the test on 127.0.0.1, through a proxy of the
// test's own (testing/tcp_proxy.h). The client's home and settings folder are the test's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <regex>

#include "testing/cli_test_support.h"
#include "testing/scoped_env.h"
#include "testing/sftp_server.h"
#include "testing/tcp_proxy.h"
#include "testing/upload_catalogue.h"
#include "testing/upload_test_support.h"
#include "testing/window_fixture.h"
#include "window/review_window.h"
#include "window/upload_dialog.h"
#include "window/upload_settings.h"

namespace {

class UploadDialogChecksTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    std::string refusal = SftpServer::refusal({});
    if (!refusal.empty()) GTEST_SKIP() << "sshd cannot run here: " << refusal;
    server_ = std::make_unique<SftpServer>(dir.file("server"));
    proxy_ = std::make_unique<TcpProxy>(server_->port());
    home_.emplace("HOME", server_->client_home());
    config_.emplace("XDG_CONFIG_HOME", dir.file("config"));
    agent_.emplace("SSH_AUTH_SOCK", std::nullopt);
    write_covered_catalogue(dir, 1'000'000, 1'000'000, 1'000'000);
    interp.set_var(App::kDocxPathVar, dir.file("katalógus.docx"));
    interp.set_var(App::kImgPathVar, dir.file("borítók"));
    click(".review_link");
    tk({".review.buttons.upload", "invoke"});
    interp.set_var(UploadDialog::kAddressVar, "sftp://" + SftpServer::key_user() +
                                                  "@127.0.0.1:" + std::to_string(proxy_->port()) +
                                                  server_->site_root());
  }

  std::unique_ptr<SftpServer> server_;
  std::unique_ptr<TcpProxy> proxy_;
  std::optional<ScopedEnv> home_, config_, agent_;
};

// The key the user confirmed is the one let in, not whatever the server shows next: here another
// server takes the address between the question and the connection that follows the answer.
TEST_F(UploadDialogChecksTest, AConfirmedKeyLetsInThatKeyOnly) {
  if (IsSkipped()) return;
  SftpServer other(dir.file("other"));
  proxy_->redirect_after(1, other.port());
  desktop.yes_no_answers = {true, false};
  tk({UploadDialog::kStartButton, "invoke"});
  ASSERT_GE(desktop.boxes.size(), 2u) << testing::PrintToString(desktop.boxes);
  EXPECT_EQ(desktop.boxes[0].title, "Ismeretlen szerver");
  EXPECT_NE(desktop.boxes[0].text.find(server_->host_key_fingerprint()), std::string::npos);
  EXPECT_EQ(desktop.boxes[1].title, "Ismeretlen szerver") << desktop.boxes[1].text;
  EXPECT_NE(desktop.boxes[1].text.find(other.host_key_fingerprint()), std::string::npos)
      << desktop.boxes[1].text;
  EXPECT_EQ(desktop.boxes.size(), 2u) << testing::PrintToString(desktop.boxes);
  EXPECT_EQ(interp.get_var(UploadDialog::kStatusVar),
            "A feltöltés elmaradt: a szerver kulcsa nincs elfogadva.");
  EXPECT_FALSE(std::filesystem::exists(server_->known_hosts()))
      << read_file(server_->known_hosts());
  EXPECT_TRUE(names_in(other.covers()).empty());
  EXPECT_TRUE(names_in(server_->covers()).empty());
}

// "Mégse" while the connection is being made, to a server that never answers: the dialog ends at
// once, says the upload was cancelled, shows no failure and sends nothing, rather than wait out
// the server or go on with the upload; the next upload is not cancelled with it.
TEST_F(UploadDialogChecksTest, CancelWhileConnectingEndsAtOnceAndSendsNothing) {
  if (IsSkipped()) return;
  server_->trust_host_key("", proxy_->port());
  proxy_->set_mode(TcpProxy::Mode::kStall);
  // Pressed a moment after the dialog says it connects, as the user would.
  const std::string press =
      "apply {{args} {if {[string match {Kapcsolódás*} $::upload_status] && "
      "![info exists ::pressed]} {set ::pressed 1; after 300 upload_cancel}}}";
  tk({"trace", "add", "variable", UploadDialog::kStatusVar, "write", press});
  auto begun = std::chrono::steady_clock::now();
  tk({UploadDialog::kStartButton, "invoke"});
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  EXPECT_LT(seconds, 10.0) << "the dialog waited for the silent server";
  EXPECT_TRUE(desktop.boxes.empty()) << testing::PrintToString(desktop.boxes);
  EXPECT_EQ(interp.get_var(UploadDialog::kStatusVar),
            "A feltöltés megszakítva: egy kép sem lett feltöltve.");
  EXPECT_TRUE(names_in(server_->covers()).empty());
  EXPECT_EQ(tk({UploadDialog::kStartButton, "instate", "disabled"}), "0");

  // The cancel was for that upload: the next one goes.
  tk({"trace", "remove", "variable", UploadDialog::kStatusVar, "write", press});
  proxy_->set_mode(TcpProxy::Mode::kForward);
  tk({UploadDialog::kStartButton, "invoke"});
  ASSERT_EQ(desktop.boxes.size(), 1u) << testing::PrintToString(desktop.boxes);
  EXPECT_EQ(desktop.boxes[0].title, "Kész") << desktop.boxes[0].text;
  EXPECT_EQ(names_in(server_->covers()),
            (std::set<std::string>{"Az ajto.jpg", "Abigel.png", "Tuskevar.jpg"}));
}

// The bar counts the bytes of all the files, however many go at once: it never falls back when
// the next file starts, as a bar of the current file alone would, and ends full; the text beside
// it names a file and counts the run.
TEST_F(UploadDialogChecksTest, TheBarCountsEveryFileBefore) {
  if (IsSkipped()) return;
  server_->trust_host_key("", proxy_->port());
  tk({"set", "::bar_values", ""});
  tk({"trace", "add", "variable", UploadDialog::kProgressVar, "write",
      "apply {{args} {lappend ::bar_values $::upload_progress}}"});
  tk({"set", "::statuses", ""});
  tk({"trace", "add", "variable", UploadDialog::kStatusVar, "write",
      "apply {{args} {lappend ::statuses $::upload_status}}"});
  tk({UploadDialog::kStartButton, "invoke"});
  ASSERT_EQ(desktop.boxes.size(), 1u) << testing::PrintToString(desktop.boxes);
  EXPECT_EQ(desktop.boxes[0].title, "Kész") << desktop.boxes[0].text;
  std::string seen = tk({"set", "::bar_values"});
  int count = std::stoi(tk({"llength", seen}));
  ASSERT_GT(count, 2) << "the bar hardly moved: " << seen;
  double before = 0;
  for (int i = 0; i < count; ++i) {
    double value = std::stod(tk({"lindex", seen, std::to_string(i)}));
    EXPECT_GE(value, before) << seen;
    before = value;
  }
  EXPECT_EQ(before, 100.0) << seen;
  // While the files go, the text names the file that moved last and counts the run.
  std::string statuses = tk({"set", "::statuses"});
  int shown = std::stoi(tk({"llength", statuses}));
  const std::regex step(R"(\[[1-3]/3\] (Az ajto\.jpg|Abigel\.png|Tuskevar\.jpg) [0-9]+% – )"
                        R"(Kész: [0-3]/3 kép, az adatok [0-9]+%-a)");
  int steps = 0;
  for (int i = 0; i < shown; ++i) {
    std::string status = tk({"lindex", statuses, std::to_string(i)});
    if (!status.starts_with("[")) continue;
    ++steps;
    EXPECT_TRUE(std::regex_match(status, step)) << status;
  }
  EXPECT_GT(steps, 0) << statuses;
}

// The connections that upload.conf allows are those opened: as many as the files can use where
// the file says nothing.
TEST_F(UploadDialogChecksTest, TheConnectionsOfTheSettingsFileAreThoseOpened) {
  if (IsSkipped()) return;
  server_->trust_host_key("", proxy_->port());
  struct Case {
    std::string line;
    int connections;
  };
  const Case cases[] = {{"", 3}, {"upload_connections=1\n", 1}, {"upload_connections=2\n", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::filesystem::remove_all(server_->covers());
    std::filesystem::create_directories(settings_folder());
    write_file(settings_folder() + "/upload.conf", c.line);
    desktop.boxes.clear();
    int before = proxy_->accepted();
    tk({UploadDialog::kStartButton, "invoke"});
    ASSERT_EQ(desktop.boxes.size(), 1u) << testing::PrintToString(desktop.boxes);
    EXPECT_EQ(desktop.boxes[0].title, "Kész") << desktop.boxes[0].text;
    EXPECT_EQ(proxy_->accepted() - before, c.connections);
  }
}

}  // namespace
