// The upload against vsftpd with explicit TLS, started by each test on 127.0.0.1
// (testing/ftps_server.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "testing/ftps_server.h"
#include "testing/ftps_test.h"
#include "testing/tcp_proxy.h"
#include "testing/test_account.h"
#include "testing/upload_test_support.h"
#include "upload/cover_upload.h"
#include "upload/upload_texts.h"

namespace {

class FtpsUploadTest : public FtpsTest {
 protected:
  // Each call builds a new CoverUpload and connects again, so a second upload knows only what it
  // finds on the server.
  UploadOutcome upload(const std::vector<NamedCover>& covers, bool replace = false,
                       const std::function<void(const UploadStep&)>& progress = {}) {
    CoverUpload upload(parse_site_address(server_->address()), covers);
    upload.prepare(options());
    return upload.run(replace, progress);
  }

  // Tries prepare alone, with no covers. An unexpected success gives a text that no expected
  // message matches, so the test fails readably. An empty address stands for the running server's
  // own.
  std::string failure_of(const ConnectOptions& o, const std::string& address = "") {
    try {
      CoverUpload(parse_site_address(address.empty() ? server_->address() : address), {})
          .prepare(o);
    } catch (const Failure& failure) {
      return failure.what();
    }
    return "(no failure)";
  }
};

TEST_F(FtpsUploadTest, UploadsOnceAndKeepsChangedFilesUntilAskedToReplace) {
  start();
  if (IsSkipped()) return;
  std::string large = picture_bytes(600'000, 5);
  std::vector<NamedCover> covers = {cover("Az ajtó.jpg", "Az ajto - Szabo Magda.jpg", "JPEG"),
                                    cover("Abigél.png", "Abigel.png", large)};
  UploadOutcome first = upload(covers);
  EXPECT_EQ(first.uploaded, (std::vector<std::string>{"Az ajto - Szabo Magda.jpg", "Abigel.png"}));
  EXPECT_TRUE(first.complete()) << testing::PrintToString(first.failures) << server_->log();
  EXPECT_EQ(names_in(server_->covers()),
            (std::set<std::string>{"Az ajto - Szabo Magda.jpg", "Abigel.png"}));
  EXPECT_TRUE(read_file(server_->covers() + "/Abigel.png") == large);
  struct stat st;
  ASSERT_EQ(::stat((server_->covers() + "/Abigel.png").c_str(), &st), 0);
  // The mode is set by the SITE CHMOD that FtpSite::put sends after the transfer.
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  UploadOutcome second = upload(covers);
  EXPECT_EQ(upload_summary_text(second),
            "Nem kellett semmit feltölteni: mind a(z) 2 borítókép fent van már.");

  // The new content is 3 bytes against 600,000. The size has to differ, because
  // keeps_modification_times is false for FTP and times cannot reveal a change.
  std::vector<NamedCover> changed = {covers[0], cover("Abigél.png", "Abigel.png", "új")};
  UploadOutcome kept = upload(changed);
  EXPECT_EQ(kept.kept_changed, std::vector<std::string>{"Abigel.png"});
  // Without replace the changed picture is reported and the server's copy stays as it was.
  EXPECT_TRUE(read_file(server_->covers() + "/Abigel.png") == large);
  UploadOutcome replaced = upload(changed, true);
  EXPECT_EQ(replaced.replaced, std::vector<std::string>{"Abigel.png"});
  EXPECT_EQ(read_file(server_->covers() + "/Abigel.png"), "új");
  // The exact set of names also shows that no temporary file stayed behind.
  EXPECT_EQ(names_in(server_->covers()),
            (std::set<std::string>{"Az ajto - Szabo Magda.jpg", "Abigel.png"}));
}

// The time set after the upload (vsftpd takes MDTM with a time) tells the next run that the file
// is the same picture; a same-size picture with an older time is then found changed by its
// content. Nothing of libcurl's reaches standard output meanwhile.
TEST_F(FtpsUploadTest, TimesAndContentDecideWhatIsThereAndLibcurlPrintsNothing) {
  start();
  if (IsSkipped()) return;
  std::vector<NamedCover> covers = {cover("a.jpg", "a.jpg", "eredeti"),
                                    cover("b.jpg", "b.jpg", picture_bytes(100'000, 11))};
  // Not the time of the upload, so that only a time set on the server can agree with them.
  for (NamedCover& c : covers) set_picture_time(c, 1'600'000'000);
  std::string captured = dir_.file("stdout");
  int saved = ::dup(STDOUT_FILENO);
  int into = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ::fflush(stdout);
  ::dup2(into, STDOUT_FILENO);
  UploadOutcome first = upload(covers);
  CoverUpload second(parse_site_address(server_->address()), covers);
  const UploadPlan& unchanged = second.prepare(options());
  ::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  ::close(into);
  EXPECT_EQ(read_file(captured), "");
  EXPECT_TRUE(first.complete()) << testing::PrintToString(first.failures) << server_->log();
  struct stat st;
  ASSERT_EQ(::stat((server_->covers() + "/b.jpg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, covers[1].modified);
  EXPECT_EQ(unchanged.already_there.size(), 2u);
  EXPECT_EQ(unchanged.compared_by_content, 0u);

  std::string same_size(std::string("eredeti").size(), 'X');
  NamedCover older = cover("a.jpg", "a.jpg", same_size);
  set_picture_time(older, 1'000'000'000);
  std::vector<NamedCover> changed = {older, covers[1]};
  CoverUpload third(parse_site_address(server_->address()), changed);
  const UploadPlan& seen = third.prepare(options());
  ASSERT_EQ(seen.changed.size(), 1u);
  EXPECT_EQ(seen.changed[0].cover.name, "a.jpg");
  EXPECT_EQ(seen.compared_by_content, 1u);
  UploadOutcome replaced = upload(changed, true);
  EXPECT_EQ(replaced.replaced, std::vector<std::string>{"a.jpg"});
  EXPECT_EQ(read_file(server_->covers() + "/a.jpg"), same_size);
}

// The covers folder that the upload makes is open to the web server whatever vsftpd's umask.
TEST_F(FtpsUploadTest, TheCoversFolderItMakesIsReadableByAll) {
  start({.umask = "077"});
  if (IsSkipped()) return;
  ASSERT_TRUE(upload({cover("a.jpg", "a.jpg", "a")}).complete()) << server_->log();
  struct stat st;
  ASSERT_EQ(::stat(server_->covers().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  ASSERT_EQ(::stat((server_->covers() + "/a.jpg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A server that stops answering in the middle of a file ends the run within the stall limit.
TEST_F(FtpsUploadTest, AServerThatStopsAnsweringEndsTheRunWithinTheLimit) {
  start();
  if (IsSkipped()) return;
  std::vector<NamedCover> covers = {
      cover("elso.jpg", "elso.jpg", "első"),
      cover("masodik.jpg", "masodik.jpg", picture_bytes(3'000'000, 12))};
  ConnectOptions o = options();
  o.stall_seconds = 2;
  bool paused = false;
  std::chrono::steady_clock::time_point start;
  UploadOutcome outcome;
  {
    CoverUpload upload(parse_site_address(server_->address()), covers);
    upload.prepare(o);
    outcome = upload.run(false, [&](const UploadStep& step) {
      if (paused || step.number != 2 || step.sent < 300'000) return;
      server_->pause_sessions();
      paused = true;
      start = std::chrono::steady_clock::now();
    });
  }
  // Until the connection is closed too: no goodbye waits on the silent server. The margin over
  // the 2 s limit is for a loaded machine and the sanitizers; a wait that never ends is the fault.
  ASSERT_TRUE(paused);
  EXPECT_LT(seconds_since(start), 7.0);
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"elso.jpg"});
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_NE(outcome.failures[0].find("2 másodpercig nem jött semmi a szervertől"),
            std::string::npos)
      << outcome.failures[0];
  server_->kill_sessions();
  EXPECT_EQ(names_in(server_->covers()).count("masodik.jpg"), 0u);
}

// A server that takes the connection and never greets ends the log-in within the stall limit, and
// at once when the user cancels.
TEST_F(FtpsUploadTest, AServerThatNeverGreetsEndsTheLogInWithinTheLimitOrAtACancel) {
  start();
  if (IsSkipped()) return;
  TcpProxy proxy(server_->port());
  proxy.set_mode(TcpProxy::Mode::kStall);
  std::string address = server_->address();
  std::string port = ":" + std::to_string(server_->port());
  address.replace(address.find(port), port.size(), ":" + std::to_string(proxy.port()));
  struct Case {
    bool cancel;
    std::string text;
  };
  for (const Case& c : {Case{false, "2 másodpercig nem jött semmi a szervertől"},
                        Case{true, "A kapcsolódás megszakítva"}}) {
    SCOPED_TRACE(c.text);
    ConnectOptions o = options();
    o.stall_seconds = c.cancel ? 60 : 2;
    std::atomic<bool> cancel{false};
    o.cancel = &cancel;
    CancelLater canceller(cancel, c.cancel);
    auto begun = std::chrono::steady_clock::now();
    std::string message = failure_of(o, address);
    canceller.join();
    EXPECT_LT(seconds_since(begun), 7.0);
    EXPECT_NE(message.find(c.text), std::string::npos) << message;
  }
}

TEST_F(FtpsUploadTest, RefusesAServerItCannotVerifyAndAWrongPassword) {
  start();
  if (IsSkipped()) return;
  ConnectOptions unverified = options();
  // Without this file only the system's store is left, which does not vouch for the test server's
  // certificate.
  unverified.ca_file.clear();
  std::string message = failure_of(unverified);
  // Only the beginning is compared, since libcurl's own wording follows in the message.
  EXPECT_TRUE(message.starts_with("A(z) 127.0.0.1:" + std::to_string(server_->port()) +
                                  " szerver tanúsítványa nem ellenőrizhető"))
      << message;

  ConnectOptions wrong = options();
  wrong.password = "rossz jelszó";
  message = failure_of(wrong);
  EXPECT_EQ(message, "A(z) 127.0.0.1:" + std::to_string(server_->port()) +
                         " szerver nem engedett be 'konyvtaros' felhasználóként (jelszóval). "
                         "Ellenőrizd a felhasználónevet és a jelszót.");
  // "rossz" is the first word of the wrong password, so this fails if the password turns up in the
  // server's log.
  EXPECT_EQ(server_->log().find("rossz"), std::string::npos);
}

// A certificate past its end is no unknown authority: the text says it expired and who renews it.
TEST_F(FtpsUploadTest, AnExpiredCertificateIsToldAsExpired) {
  start({.expired_certificate = true});
  if (IsSkipped()) return;
  std::string message = failure_of(options());
  EXPECT_TRUE(message.starts_with("A(z) 127.0.0.1:" + std::to_string(server_->port()) +
                                  " szerver tanúsítványa lejárt"))
      << message;
  EXPECT_NE(message.find("a tárhely üzemeltetőjének kell megújítania"), std::string::npos)
      << message;
}

// Plain FTP sends the password readable: only on request, and then it works.
TEST_F(FtpsUploadTest, PlainFtpOnlyWhenAllowed) {
  start({.tls = false});
  if (IsSkipped()) return;
  std::string message = failure_of(options());
  EXPECT_TRUE(message.starts_with("A titkosítatlan FTP (ftp://) a jelszót és a képeket bárki "
                                  "számára olvashatóan küldi át"))
      << message;
  // The secure address is refused by a server that cannot encrypt.
  
  std::string ftps = server_->address();
  // Replaces the three letters "ftp" with "ftps" and leaves the host, port and path as they are.
  ftps.replace(0, 3, "ftps");
  message = failure_of(options(), ftps);
  EXPECT_NE(message.find("nem ismeri a titkosított kapcsolatot"), std::string::npos) << message;

  ConnectOptions allowed = options();
  allowed.allow_plain_ftp = true;
  CoverUpload upload(parse_site_address(server_->address()), {cover("a.jpg", "a.jpg", "a")});
  upload.prepare(allowed);
  EXPECT_TRUE(upload.run(false, {}).complete());
  EXPECT_EQ(read_file(server_->covers() + "/a.jpg"), "a");
}

// A server that takes only TLS is not a wrong password: the text says to use ftps://.
TEST_F(FtpsUploadTest, PlainFtpToAServerThatDemandsTlsSaysToUseFtps) {
  start();
  if (IsSkipped()) return;
  std::string plain = server_->address();
  plain.replace(0, 4, "ftp");
  ConnectOptions allowed = options();
  allowed.allow_plain_ftp = true;
  std::string message = failure_of(allowed, plain);
  EXPECT_TRUE(message.starts_with("A(z) 127.0.0.1:" + std::to_string(server_->port()) +
                                  " szerver csak titkosított kapcsolatot fogad"))
      << message;
  EXPECT_NE(message.find("Használd az ftps:// címet"), std::string::npos) << message;
}

TEST_F(FtpsUploadTest, AReadOnlyFolderIsTold) {
  start({.read_only = true});
  if (IsSkipped()) return;
  // Made directly on the disk, because the read-only server would not let the upload create it.
  std::filesystem::create_directories(server_->covers());
  UploadOutcome outcome = upload({cover("a.jpg", "a.jpg", "a")});
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_TRUE(outcome.failures[0].starts_with(
      "'a.jpg' nem tölthető fel: a szerver nem engedi az írást a(z) /public_html/components/"
      "com_booklibrary/covers mappába (hozzáférés megtagadva"))
      << outcome.failures[0];
  EXPECT_TRUE(names_in(server_->covers()).empty());
}

TEST_F(FtpsUploadTest, AFullDiskIsToldAndNoPartOfAPictureTakesItsName) {
  // The disk holds 262,144 bytes: the first picture of 50,000 fits, the second of 400,000 cannot.
  start({.covers_disk = 256 * 1024});
  if (IsSkipped()) return;
  std::vector<NamedCover> covers = {cover("kicsi.jpg", "kicsi.jpg", picture_bytes(50'000, 6)),
                                    cover("nagy.jpg", "nagy.jpg", picture_bytes(400'000, 7))};
  UploadOutcome outcome = upload(covers);
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"kicsi.jpg"});
  ASSERT_EQ(outcome.failures.size(), 1u);
  // Whether libcurl reads the server's "451" before the data connection breaks is a race: the
  // text is the one of a full disk or the one that names both causes.
  EXPECT_TRUE(outcome.failures[0].starts_with("'nagy.jpg' nem tölthető fel: a sz"))
      << outcome.failures[0];
  EXPECT_NE(outcome.failures[0].find("elfogyott a hely"), std::string::npos) << outcome.failures[0];
  CoverUpload again(parse_site_address(server_->address()), covers);
  // prepare only compares and plans, so it shows the state the failed run left: one picture there,
  // one missing, and no temporary file.
  const UploadPlan& after = again.prepare(options());
  EXPECT_EQ(after.already_there.size(), 1u);
  EXPECT_EQ(after.missing.size(), 1u);
  EXPECT_TRUE(after.leftovers.empty()) << "the half-written file was not removed";
}

TEST_F(FtpsUploadTest, ACutConnectionLeavesNoPartUnderTheNameAndTheNextRunCleansUp) {
  start();
  if (IsSkipped()) return;
  std::vector<NamedCover> covers = {
      cover("elso.jpg", "elso.jpg", "első"),
      cover("masodik.jpg", "masodik.jpg", picture_bytes(3'000'000, 8))};
  bool cut = false;
  UploadOutcome outcome = upload(covers, false, [&](const UploadStep& step) {
    // Cuts from inside the progress call, with over 300,000 of 3,000,000 bytes sent, so the server
    // is in the middle of the second picture. The flag keeps later calls from killing sessions
    // again.
    if (!cut && step.number == 2 && step.sent > 300'000) {
      server_->kill_sessions();
      cut = true;
    }
  });
  // Had the cut never happened, the checks below would say nothing about a lost connection.
  ASSERT_TRUE(cut);
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"elso.jpg"});
  ASSERT_EQ(outcome.failures.size(), 1u);
  // Either the connection is seen lost, or the data connection broke first, which over FTP can
  // also be a full disk: the text then names both.
  EXPECT_NE(outcome.failures[0].find("egszakadt a kapcsolat"), std::string::npos)
      << outcome.failures[0];
  // Only the final name is checked here: with the connection gone, a temporary part may still lie
  // in the folder.
  EXPECT_EQ(names_in(server_->covers()).count("masodik.jpg"), 0u);

  UploadOutcome again = upload(covers);
  EXPECT_EQ(again.uploaded, std::vector<std::string>{"masodik.jpg"});
  // The second run sends just the missing picture, and the exact set of names shows that the
  // leftover part is gone.
  EXPECT_EQ(names_in(server_->covers()), (std::set<std::string>{"elso.jpg", "masodik.jpg"}));
}

}  // namespace
