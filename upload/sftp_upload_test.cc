// The upload against OpenSSH's own server, started by each test on 127.0.0.1
// (testing/sftp_server.h).
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <libssh/libssh.h>

#include "testing/loopback_socket.h"
#include "testing/sftp_server.h"
#include "testing/tcp_proxy.h"
#include "testing/test_account.h"
#include "testing/upload_test_support.h"
#include "upload/cover_upload.h"
#include "upload/upload_texts.h"

namespace {

class SftpUploadTest : public testing::Test {
 protected:
  // The client reads nothing of the real user: its keys and known_hosts are the test's.
  static void SetUpTestSuite() { ::unsetenv("SSH_AUTH_SOCK"); }

  void start(const SftpServerOptions& options = {}) {
    std::string refusal = SftpServer::refusal(options);
    // GTEST_SKIP returns from start() alone, not from the test that called it. This is why the
    // tests check IsSkipped() right after start(): going on would use a null server_.
    if (!refusal.empty()) GTEST_SKIP() << "sshd cannot run here: " << refusal;
    server_ = std::make_unique<SftpServer>(dir_.file("server"), options);
  }

  ConnectOptions options() const {
    // No password, confirmed key or acceptance of new keys is set here. A test that is not about
    // host keys therefore calls trust_host_key() first, or prepare() would throw UnknownHostKey.
    ConnectOptions o;
    o.home = server_->client_home();
    o.timeout_seconds = 10;
    return o;
  }

  // `entry` names the local picture and `name` the file on the server, as in "Abigél.png" and
  // "Abigel.png". Calling it again with the same entry writes new content for the same cover.
  NamedCover cover(const std::string& entry, const std::string& name, const std::string& content) {
    return write_cover(dir_.file("képek"), entry, name, content);
  }

  UploadOutcome upload(const std::vector<NamedCover>& covers, bool replace = false,
                       const std::function<void(const UploadStep&)>& progress = {}) {
    CoverUpload upload(parse_site_address(server_->address()), covers);
    // prepare() has to come before run() on the same object; the plan it returns is dropped here.
    upload.prepare(options());
    return upload.run(replace, progress);
  }

  // The server's address through `proxy`, whose port known_hosts then names with its key.
  std::string address_through(const TcpProxy& proxy) {
    server_->trust_host_key("", proxy.port());
    std::string address = server_->address();
    std::string port = ":" + std::to_string(server_->port());
    return address.replace(address.find(port), port.size(), ":" + std::to_string(proxy.port()));
  }

  // Stops after prepare(), so it shows what an upload would find and do without sending a picture.
  UploadPlan plan(const std::vector<NamedCover>& covers) {
    CoverUpload upload(parse_site_address(server_->address()), covers);
    return upload.prepare(options());
  }

  std::string failure_of(const std::function<void()>& action) { return failure_text(action); }

  // Declared before server_ and so destroyed after it: the server is gone before its folder is.
  TempDir dir_;
  std::unique_ptr<SftpServer> server_;
};

// A first upload sends every cover, a second sends nothing, a changed picture is a conflict that
// only a request to replace replaces, and no temporary file is left in the folder.
TEST_F(SftpUploadTest, UploadsOnceAndKeepsChangedFilesUntilAskedToReplace) {
  start();
  if (IsSkipped()) return;
  server_->trust_host_key();
  // More than one write's worth: at 32,768 bytes a piece, 700,000 bytes are 21 full pieces and one
  // of 11,872, so the loop in put() is exercised.
  std::string large = picture_bytes(700'000, 1);
  std::vector<NamedCover> covers = {cover("Az ajtó.jpg", "Az ajto.jpg", "JPEG ajtó"),
                                    cover("Abigél.png", "Abigel.png", large)};

  std::vector<std::string> steps;
  UploadOutcome first = upload(covers, false, [&](const UploadStep& step) {
    // Progress comes now and then, so the number of steps is not fixed. Only the step at which a
    // picture is complete is noted, which gives one line per picture.
    if (step.sent == step.size) steps.push_back(upload_step_text(step));
  });
  EXPECT_EQ(first.uploaded, (std::vector<std::string>{"Az ajto.jpg", "Abigel.png"}));
  EXPECT_TRUE(first.complete()) << testing::PrintToString(first.failures);
  EXPECT_EQ(steps, (std::vector<std::string>{"[1/2] Az ajto.jpg 100%", "[2/2] Abigel.png 100%"}));
  EXPECT_EQ(upload_summary_text(first),
            "Feltöltve: 2, már fent volt: 0, lecserélve: 0, sikertelen: 0.");
  EXPECT_EQ(names_in(server_->covers()), (std::set<std::string>{"Az ajto.jpg", "Abigel.png"}));
  // Compared inside EXPECT_TRUE, so that a mismatch does not print 700,000 bytes.
  EXPECT_TRUE(read_file(server_->covers() + "/Abigel.png") == large);
  struct stat st;
  ASSERT_EQ(::stat((server_->covers() + "/Abigel.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // The server's file carries the local picture's time, not the time of the upload, which shows
  // that set_modified() took effect.
  EXPECT_EQ(st.st_mtim.tv_sec, covers[1].modified);

  UploadOutcome second = upload(covers);
  EXPECT_TRUE(second.uploaded.empty());
  EXPECT_EQ(second.already_there, 2u);
  EXPECT_EQ(upload_summary_text(second),
            "Nem kellett semmit feltölteni: mind a(z) 2 borítókép fent van már.");

  // The local Abigél.png is written anew with 12 bytes of UTF-8 against the 700,000 on the server,
  // so the two differ in size. covers[0] is reused untouched, so exactly one conflict is expected.
  std::vector<NamedCover> changed = {covers[0], cover("Abigél.png", "Abigel.png", "új borító")};
  UploadPlan conflict = plan(changed);
  ASSERT_EQ(conflict.changed.size(), 1u);
  EXPECT_EQ(conflict.changed[0].cover.name, "Abigel.png");
  // The leading newline ties the match to the start of a line in the plan's text.
  EXPECT_NE(upload_plan_text(parse_site_address(server_->address()), conflict)
                .find("\nEltér: 'Abigel.png': a szerveren 700000 bájt, "),
            std::string::npos);
  UploadOutcome kept = upload(changed);
  EXPECT_EQ(kept.kept_changed, std::vector<std::string>{"Abigel.png"});
  // A changed file that was kept makes the outcome incomplete, although nothing failed.
  EXPECT_FALSE(kept.complete());
  EXPECT_TRUE(read_file(server_->covers() + "/Abigel.png") == large);
  UploadOutcome replaced = upload(changed, true);
  EXPECT_EQ(replaced.replaced, std::vector<std::string>{"Abigel.png"});
  EXPECT_TRUE(read_file(server_->covers() + "/Abigel.png") == "új borító")
      << testing::PrintToString(replaced.failures);
  // The exact set also shows that rename_over() left neither the uploaded temporary file nor the
  // old one it moved aside.
  EXPECT_EQ(names_in(server_->covers()), (std::set<std::string>{"Az ajto.jpg", "Abigel.png"}));
}

// Tries the same server with no confirmed key, with another key's fingerprint and with the right
// one. Only the last may log in, and it must also record the key, since the upload at the end uses
// plain options().
TEST_F(SftpUploadTest, AnUnknownHostKeyIsTakenOnlyWhenAccepted) {
  start();
  if (IsSkipped()) return;
  std::vector<NamedCover> covers = {cover("a.jpg", "a.jpg", "a")};
  ConnectOptions refused = options();
  try {
    CoverUpload(parse_site_address(server_->address()), covers).prepare(refused);
    // FAIL() returns from the test when prepare() does not throw; the catch below is for the
    // expected refusal.
    FAIL() << "an unknown key was taken";
  } catch (const UnknownHostKey& unknown) {
    EXPECT_EQ(unknown.fingerprint(), server_->host_key_fingerprint());
    EXPECT_NE(std::string(unknown.what()).find(server_->host_key_fingerprint()), std::string::npos);
  }
  // The refusal must come before anything is written: no known_hosts file on the client and no
  // covers folder on the server.
  EXPECT_FALSE(std::filesystem::exists(server_->known_hosts()));
  EXPECT_FALSE(std::filesystem::exists(server_->covers()));

  // A confirmed key that is not the server's is no acceptance.
  ConnectOptions other = options();
  other.confirmed_host_key = "SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  EXPECT_THROW(CoverUpload(parse_site_address(server_->address()), covers).prepare(other),
               UnknownHostKey);

  ConnectOptions confirmed = options();
  confirmed.confirmed_host_key = server_->host_key_fingerprint();
  CoverUpload accepted(parse_site_address(server_->address()), covers);
  accepted.prepare(confirmed);
  EXPECT_EQ(accepted.connection().added_host_key, server_->host_key_fingerprint());
  std::string known_name = "[127.0.0.1]:" + std::to_string(server_->port());
  EXPECT_NE(read_file(server_->known_hosts()).find(known_name), std::string::npos);
  // From now on the key is known.
  EXPECT_TRUE(upload(covers).complete());
}

TEST_F(SftpUploadTest, AChangedHostKeyIsRefusedWhateverTheOptions) {
  start();
  if (IsSkipped()) return;
  // known_hosts now holds a different key for this server. Both ways of accepting a key are
  // switched on below, to show that they apply to unknown keys and not to changed ones.
  server_->trust_another_key();
  std::string known_hosts = read_file(server_->known_hosts());
  ConnectOptions accepting = options();
  accepting.accept_new_host_key = true;
  accepting.confirmed_host_key = server_->host_key_fingerprint();
  std::string message = failure_of([&] {
    // An empty list of covers is enough, as the refusal comes from prepare().
    CoverUpload(parse_site_address(server_->address()), {}).prepare(accepting);
  });
  EXPECT_TRUE(message.starts_with("FIGYELEM: a(z) 127.0.0.1:" + std::to_string(server_->port()) +
                                  " szerver gépkulcsa megváltozott!"))
      << message;
  EXPECT_NE(message.find(server_->host_key_fingerprint()), std::string::npos) << message;
  // The recorded key must stay as it was; replacing it would make the next connection succeed
  // without a warning.
  EXPECT_EQ(read_file(server_->known_hosts()), known_hosts);
}

// A password user, with and without the right password; the password never shows.
TEST_F(SftpUploadTest, LogsInWithAPasswordAndSaysWhenItIsWrong) {
  start({.password_user = true});
  if (IsSkipped()) return;
  server_->trust_host_key();
  // Without this the client could log in with its key, and the password would never be tried.
  server_->remove_client_key();
  SiteAddress address = parse_site_address(server_->address(kTestUser));
  std::vector<NamedCover> covers = {cover("a.jpg", "a.jpg", "a")};

  ConnectOptions wrong = options();
  wrong.password = "rossz jelszó";
  std::string message = failure_of([&] { CoverUpload(address, covers).prepare(wrong); });
  EXPECT_EQ(message, "A(z) 127.0.0.1:" + std::to_string(server_->port()) +
                         " szerver nem engedett be 'konyvtaros' felhasználóként (SSH-kulccsal és "
                         "jelszóval). Ellenőrizd a felhasználónevet és a jelszót.");
  EXPECT_EQ(message.find("rossz"), std::string::npos);

  // Neither a password nor a way to ask for one: the message must tell the user to give one.
  ConnectOptions none = options();
  message = failure_of([&] { CoverUpload(address, covers).prepare(none); });
  EXPECT_NE(message.find("Add meg a jelszót"), std::string::npos) << message;

  // Asked only when the keys did not do.
  ConnectOptions asking = options();
  int asked = 0;
  asking.ask_password = [&] {
    // Counted, so that a second question during the same login would show.
    ++asked;
    return std::string(kTestPassword);
  };
  CoverUpload upload(address, covers);
  upload.prepare(asking);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(upload.run(false, {}).complete());
  EXPECT_EQ(read_file(server_->covers() + "/a.jpg"), "a");
}

TEST_F(SftpUploadTest, AReadOnlyFolderIsToldAndLeftAsItWas) {
  start({.read_only = true});
  if (IsSkipped()) return;
  server_->trust_host_key();
  std::vector<NamedCover> covers = {cover("a.jpg", "a.jpg", "a"), cover("b.jpg", "b.jpg", "b")};
  // The covers folder is missing: it cannot be made.
  UploadOutcome no_folder = upload(covers);
  // The missing folder is one failure that belongs to no single picture, so both pictures count as
  // left out.
  ASSERT_EQ(no_folder.failures.size(), 1u);
  EXPECT_TRUE(no_folder.failures[0].starts_with(
      "A szerver nem engedi létrehozni a(z) " + server_->covers() +
      " mappát (hozzáférés megtagadva"))
      << no_folder.failures[0];
  EXPECT_EQ(no_folder.left_out, 2u);
  // It is there but takes no file.
  std::filesystem::create_directories(server_->covers());
  // The test made the folder directly on the disk; the read-only rule binds only what comes
  // through the server.
  UploadOutcome no_file = upload(covers);
  ASSERT_EQ(no_file.failures.size(), 1u);
  EXPECT_TRUE(no_file.failures[0].starts_with(
      "'a.jpg' nem tölthető fel: a szerver nem engedi az írást a(z) " + server_->covers() +
      " mappába (hozzáférés megtagadva"))
      << no_file.failures[0];
  // a.jpg is the failure and b.jpg was not tried: 1 failed and 1 left out make the 2 covers.
  EXPECT_EQ(no_file.left_out, 1u);
  EXPECT_EQ(upload_summary_text(no_file),
            "Feltöltve: 0, már fent volt: 0, lecserélve: 0, sikertelen: 1.\n"
            "A feltöltés a hiba miatt leállt: 1 kép maradt el; egy újabb feltöltés ezeket "
            "küldi el.");
  EXPECT_TRUE(names_in(server_->covers()).empty());
}

// A server that refuses one kind of request: the file it stops is told by what was refused,
// nothing is left under a name, and a time that cannot be set is no failure (the next run goes by
// the content).
TEST_F(SftpUploadTest, ARefusedRequestIsToldByWhatWasRefused) {
  struct Case {
    std::string denied;
    std::string failure;  // empty: every file goes
  };
  const Case cases[] = {
      {"setstat,fsetstat", ""},
      {"open", "'a.jpg' nem tölthető fel: a szerver nem engedi az írást"},
      {"write", "'a.jpg' nem tölthető fel: a szerver nem engedi az írást"},
      {"rename", "'a.jpg' nem került a helyére: a szerver nem engedte átnevezni"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.denied);
    size_t number = static_cast<size_t>(&c - cases);
    SftpServerOptions refusing{.denied_requests = c.denied};
    std::string refusal = SftpServer::refusal(refusing);
    if (!refusal.empty()) GTEST_SKIP() << "sshd cannot run here: " << refusal;
    server_ = std::make_unique<SftpServer>(dir_.file("server" + std::to_string(number)), refusing);
    server_->trust_host_key();
    // Several writes for the first picture, each refused or answered in its turn.
    std::vector<NamedCover> covers = {cover("a.jpg", "a.jpg", picture_bytes(600'000, 1)),
                                      cover("b.jpg", "b.jpg", "b")};
    UploadOutcome outcome = upload(covers);
    if (c.failure.empty()) {
      EXPECT_TRUE(outcome.complete()) << testing::PrintToString(outcome.failures);
      for (const NamedCover& sent : covers) {
        EXPECT_TRUE(read_file(server_->covers() + "/" + sent.name) == read_file(sent.source));
      }
      EXPECT_EQ(plan(covers).already_there.size(), 2u);
      continue;
    }
    ASSERT_EQ(outcome.failures.size(), 1u) << testing::PrintToString(outcome.failures);
    EXPECT_TRUE(outcome.failures[0].starts_with(c.failure)) << outcome.failures[0];
    EXPECT_EQ(outcome.left_out, 1u);
    EXPECT_TRUE(names_in(server_->covers()).empty())
        << testing::PrintToString(names_in(server_->covers()));
  }
}

// A file of the cover's name that someone else put there while the picture was on its way stays
// theirs: the picture's temporary file goes, and the next picture is sent.
TEST_F(SftpUploadTest, ANameTakenMeanwhileStaysTheOthers) {
  start();
  if (IsSkipped()) return;
  server_->trust_host_key();
  std::vector<NamedCover> covers = {cover("a.jpg", "a.jpg", picture_bytes(600'000, 1)),
                                    cover("b.jpg", "b.jpg", "b")};
  std::filesystem::create_directories(server_->covers());
  UploadOutcome outcome = upload(covers, false, [&](const UploadStep& step) {
    if (step.name == "a.jpg" && step.sent == 0) write_file(server_->covers() + "/a.jpg", "másé");
  });
  ASSERT_EQ(outcome.failures.size(), 1u) << testing::PrintToString(outcome.failures);
  EXPECT_TRUE(outcome.failures[0].starts_with(
      "'a.jpg': a feltöltés közben valaki más feltöltött egy ilyen nevű fájlt"))
      << outcome.failures[0];
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"b.jpg"});
  EXPECT_EQ(read_file(server_->covers() + "/a.jpg"), "másé");
  EXPECT_EQ(names_in(server_->covers()), (std::set<std::string>{"a.jpg", "b.jpg"}));
}

// A server whose answer breaks the rules, or that ends its side in the middle of a file: the
// connection is given up as lost at once, told by what happened, and no part of the picture takes
// its name.
TEST_F(SftpUploadTest, AnAnswerThatBreaksTheRulesEndsTheConnection) {
  struct Case {
    const char* spoiled;
    const char* detail;
  } cases[] = {{"status-without-code", "a szerver hibás választ küldött"},
               {"huge-answer", "a szerver hibás választ küldött"},
               {"handle-cut-short", "a szerver hibás választ küldött"},
               {"ends-at-write", "a szerver lezárta a kapcsolatot"}};
  for (const Case& c : cases) {
    const char* spoiled = c.spoiled;
    SCOPED_TRACE(spoiled);
    SftpServerOptions broken{.spoiled_answer = spoiled};
    std::string refusal = SftpServer::refusal(broken);
    if (!refusal.empty()) GTEST_SKIP() << "sshd cannot run here: " << refusal;
    server_ = std::make_unique<SftpServer>(dir_.file(std::string("server-") + spoiled), broken);
    server_->trust_host_key();
    std::vector<NamedCover> covers = {cover("a.jpg", "a.jpg", picture_bytes(600'000, 1)),
                                      cover("b.jpg", "b.jpg", "b")};
    CoverUpload upload(parse_site_address(server_->address()), covers);
    ConnectOptions o = options();
    o.connections = 1;
    o.stall_seconds = 30;
    upload.prepare(o);
    auto start = std::chrono::steady_clock::now();
    UploadOutcome outcome = upload.run(false, {});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(outcome.failures.size(), 1u) << testing::PrintToString(outcome.failures);
    EXPECT_TRUE(outcome.failures[0].starts_with(
        "Megszakadt a kapcsolat a szerverrel 'a.jpg' feltöltése közben (" + std::string(c.detail) +
        ")."))
        << outcome.failures[0];
    EXPECT_EQ(outcome.left_out, 1u);
    EXPECT_EQ(names_in(server_->covers()).count("a.jpg"), 0u);
  }
}

// The server's covers folder is a small file system of its own: the second picture fills it.
TEST_F(SftpUploadTest, AFullDiskIsToldAndNoPartOfAPictureTakesItsName) {
  // 256 KiB is 262,144 bytes. The first picture takes 50,000, so at most 212,144 remain for the
  // 400,000 of the second, which must run out part way.
  start({.covers_disk = 256 * 1024});
  if (IsSkipped()) return;
  server_->trust_host_key();
  std::vector<NamedCover> covers = {cover("kicsi.jpg", "kicsi.jpg", picture_bytes(50'000, 2)),
                                    cover("nagy.jpg", "nagy.jpg", picture_bytes(400'000, 3))};
  UploadOutcome outcome = upload(covers);
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"kicsi.jpg"});
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_TRUE(outcome.failures[0].starts_with(
      "'nagy.jpg' nem tölthető fel: a szerveren elfogyott a hely, vagy betelt a tárhely kvótája"))
      << outcome.failures[0];
  // The small disk is seen only by the server: ask it what the folder holds.
  UploadPlan after = plan(covers);
  // kicsi.jpg is there and nagy.jpg is still missing. Unlike after a cut connection, the session
  // still works after a full disk, so the same upload can remove its own partial file.
  EXPECT_EQ(after.already_there.size(), 1u);
  EXPECT_EQ(after.missing.size(), 1u);
  EXPECT_TRUE(after.leftovers.empty()) << "the half-written file was not removed";
}

// The server's side of the connection ends while the second picture is on its way.
TEST_F(SftpUploadTest, ACutConnectionLeavesNoPartUnderTheNameAndTheNextRunCleansUp) {
  start();
  if (IsSkipped()) return;
  server_->trust_host_key();
  std::vector<NamedCover> covers = {
      cover("elso.jpg", "elso.jpg", "első"),
      cover("masodik.jpg", "masodik.jpg", picture_bytes(1'500'000, 4)),
      cover("harmadik.jpg", "harmadik.jpg", "harmadik")};
  bool cut = false;
  UploadOutcome outcome = upload(covers, false, [&](const UploadStep& step) {
    // The cut must fall inside the picture: with full 32 KiB pieces, put() first reports more than
    // 300,000 at 327,680 of the 1,500,000 bytes. `cut` keeps the sessions from being killed twice.
    if (!cut && step.number == 2 && step.sent > 300'000) {
      server_->kill_sessions();
      cut = true;
    }
  });
  // If the cut never happened, the checks below would say nothing about a lost connection.
  ASSERT_TRUE(cut);
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"elso.jpg"});
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_TRUE(outcome.failures[0].starts_with(
      "Megszakadt a kapcsolat a szerverrel 'masodik.jpg' feltöltése közben"))
      << outcome.failures[0];
  // Of the 3 covers one was uploaded, one failed and one was never tried.
  EXPECT_EQ(outcome.left_out, 1u);
  std::set<std::string> names = names_in(server_->covers());
  EXPECT_EQ(names.count("masodik.jpg"), 0u);
  // elso.jpg and the partial file. With the connection gone, the upload had no way to remove the
  // part.
  ASSERT_EQ(names.size(), 2u) << "the partial file should wait under its temporary name";

  UploadPlan next = plan(covers);
  // The partial file is recognised as a leftover and not as a picture; the upload that follows
  // removes it, as the exact set of names below shows.
  EXPECT_EQ(next.leftovers.size(), 1u);
  UploadOutcome again = upload(covers);
  EXPECT_EQ(again.uploaded, (std::vector<std::string>{"masodik.jpg", "harmadik.jpg"}));
  EXPECT_EQ(names_in(server_->covers()),
            (std::set<std::string>{"elso.jpg", "masodik.jpg", "harmadik.jpg"}));
  EXPECT_TRUE(read_file(server_->covers() + "/masodik.jpg") == picture_bytes(1'500'000, 4));
}

using Clock = std::chrono::steady_clock;

// A server that stops answering in the middle of a file, and one whose replies trickle in a byte
// at a time, end the run within the stall limit with the lost connection's text and what was
// sent before it; no part of a picture takes its name.
TEST_F(SftpUploadTest, AStalledOrTricklingLinkEndsWithinTheLimit) {
  enum class Bad { kServerStops, kLinkStalls, kRepliesTrickle };
  start();
  if (IsSkipped()) return;
  int round = 0;
  for (Bad bad : {Bad::kServerStops, Bad::kLinkStalls, Bad::kRepliesTrickle}) {
    SCOPED_TRACE(static_cast<int>(bad));
    if (round++ > 0) {
      server_ = std::make_unique<SftpServer>(dir_.file("server" + std::to_string(round)));
    }
    TcpProxy proxy(server_->port());
    proxy.set_drip_interval_ms(200);
    std::string address = address_through(proxy);
    std::vector<NamedCover> covers = {
        cover("elso.jpg", "elso.jpg", "első"),
        cover("masodik.jpg", "masodik.jpg", picture_bytes(1'500'000, 9))};
    ConnectOptions o = options();
    o.stall_seconds = 2;
    bool turned = false;
    Clock::time_point start;
    UploadOutcome outcome;
    {
      CoverUpload upload(parse_site_address(address), covers);
      upload.prepare(o);
      outcome = upload.run(false, [&](const UploadStep& step) {
        if (turned || step.number != 2 || step.sent < 300'000) return;
        turned = true;
        start = Clock::now();
        if (bad == Bad::kServerStops) server_->pause_sessions();
        if (bad == Bad::kLinkStalls) proxy.set_mode(TcpProxy::Mode::kStall);
        if (bad == Bad::kRepliesTrickle) proxy.set_mode(TcpProxy::Mode::kDrip);
      });
    }
    // Until the connection is closed too: no goodbye waits on the silent server. The margin over
    // the 2 s limit is for a loaded machine and the sanitizers; a wait that never ends is the fault.
    ASSERT_TRUE(turned);
    EXPECT_LT(seconds_since(start), 7.0);
    EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"elso.jpg"});
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_TRUE(outcome.failures[0].starts_with(
        "Megszakadt a kapcsolat a szerverrel 'masodik.jpg' feltöltése közben (2 másodpercig nem "
        "jött semmi a szervertől)."))
        << outcome.failures[0];
    EXPECT_EQ(names_in(server_->covers()).count("masodik.jpg"), 0u);
    server_->kill_sessions();
  }
}

// The window's "Mégse" cuts a transfer that waits on a silent server at once, not after the
// stall limit.
TEST_F(SftpUploadTest, ACancelEndsAStalledTransferAtOnce) {
  start();
  if (IsSkipped()) return;
  server_->trust_host_key();
  std::vector<NamedCover> covers = {cover("a.jpg", "a.jpg", picture_bytes(1'500'000, 10)),
                                    cover("b.jpg", "b.jpg", "b")};
  ConnectOptions o = options();
  o.stall_seconds = 60;
  CoverUpload upload(parse_site_address(server_->address()), covers);
  upload.prepare(o);
  std::atomic<bool> cancel{false};
  std::optional<CancelLater> canceller;
  Clock::time_point start;
  UploadOutcome outcome = upload.run(false, [&](const UploadStep& step) {
    if (canceller || step.sent < 300'000) return;
    server_->pause_sessions();
    start = Clock::now();
    canceller.emplace(cancel);
  }, &cancel);
  canceller.reset();
  EXPECT_LT(seconds_since(start), 3.0);
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_TRUE(outcome.failures.empty()) << testing::PrintToString(outcome.failures);
  EXPECT_EQ(outcome.left_out, 2u);
  EXPECT_TRUE(names_in(server_->covers()).count("a.jpg") == 0);
  server_->kill_sessions();
}

// A folder of thousands of covers comes in many parts (OpenSSH's server sends 100 entries at a
// time), several asked at once: every entry arrives, with its kind, size and time.
TEST_F(SftpUploadTest, AFolderOfThousandsOfCoversIsListedWhole) {
  start();
  if (IsSkipped()) return;
  server_->trust_host_key();
  std::filesystem::create_directories(server_->covers() + "/folyoirat.jpg");
  write_file(server_->covers() + "/.konyv-1.jpg.a1b2c3.pelkor-part", "fél");
  std::vector<NamedCover> covers = {cover("folyoirat.jpg", "folyoirat.jpg", "folyóirat")};
  for (int i = 0; i < 3'000; ++i) {
    std::string name = "konyv-" + std::to_string(i) + ".jpg";
    std::string content = "borító " + std::to_string(i);
    NamedCover there = cover(name, name, content);
    set_picture_time(there, 1'600'000'000 + i);
    std::string copy = server_->covers() + "/" + name;
    write_file(copy, content);
    utimbuf times{static_cast<time_t>(there.modified), static_cast<time_t>(there.modified)};
    ::utime(copy.c_str(), &times);
    covers.push_back(there);
  }
  covers.push_back(cover("uj.jpg", "uj.jpg", "új"));
  UploadPlan listed = plan(covers);
  EXPECT_EQ(listed.already_there.size(), 3'000u);
  EXPECT_TRUE(listed.same_size.empty());
  EXPECT_EQ(listed.compared_by_content, 0u);
  ASSERT_EQ(listed.missing.size(), 1u);
  EXPECT_EQ(listed.missing[0].name, "uj.jpg");
  ASSERT_EQ(listed.blocked.size(), 1u);
  EXPECT_EQ(listed.blocked[0].name, "folyoirat.jpg");
  EXPECT_EQ(listed.leftovers, std::vector<std::string>{".konyv-1.jpg.a1b2c3.pelkor-part"});
}

// A link that goes silent while the parts of a listing are on their way ends the listing at the
// stall limit with the lost connection's text.
TEST_F(SftpUploadTest, AListingThatStallsEndsWithinTheLimit) {
  start();
  if (IsSkipped()) return;
  std::filesystem::create_directories(server_->covers());
  for (int i = 0; i < 3'000; ++i) {
    write_file(server_->covers() + "/konyv-" + std::to_string(i) + ".jpg", "borító");
  }
  TcpProxy proxy(server_->port());
  // The answer that opens the folder still comes within the limit; a part of the listing, some
  // ten kilobytes, would take minutes.
  proxy.set_drip_interval_ms(10);
  SiteAddress address = parse_site_address(address_through(proxy));
  ConnectOptions o = options();
  o.stall_seconds = 2;
  Clock::time_point start;
  std::string failure;
  {
    SiteConnection connection = connect_to_site(address, o);
    proxy.set_mode(TcpProxy::Mode::kDrip);
    start = Clock::now();
    failure = failure_of([&] { connection.site->list(address.covers_folder()); });
  }
  // The margin over the 2 s limit is for a loaded machine and the sanitizers.
  EXPECT_LT(seconds_since(start), 7.0);
  EXPECT_EQ(failure, "2 másodpercig nem jött semmi a szervertől");
  server_->kill_sessions();
}

// A session ends with SSH's disconnect message, which the server reads as a goodbye; a socket
// closed with the server's last messages unread would reach it as a reset connection instead.
TEST_F(SftpUploadTest, ASessionEndsWithAGoodbye) {
  start();
  if (IsSkipped()) return;
  server_->trust_host_key();
  std::vector<NamedCover> covers = {cover("a.jpg", "a.jpg", "a")};
  EXPECT_TRUE(upload(covers).complete());
  EXPECT_EQ(upload(covers).already_there, 1u);
  std::string log = server_->log();
  size_t goodbyes = 0;
  for (size_t at = 0; (at = log.find("Received disconnect from", at)) != std::string::npos; ++at) {
    ++goodbyes;
  }
  EXPECT_EQ(goodbyes, 2u) << log;
  EXPECT_EQ(log.find("reset by peer"), std::string::npos) << log;
}

// A picture replaced by another of the same size keeps the time it was made with (a camera, an
// archive): older than the server's file, it is still found changed, and replaced on request.
TEST_F(SftpUploadTest, ASameSizePictureWithAnOlderTimeIsFoundChanged) {
  start();
  if (IsSkipped()) return;
  server_->trust_host_key();
  std::vector<NamedCover> covers = {cover("a.jpg", "a.jpg", "eredeti"),
                                    cover("b.jpg", "b.jpg", "marad")};
  ASSERT_TRUE(upload(covers).complete());
  std::string same_size(std::string("eredeti").size(), 'X');
  NamedCover older = cover("a.jpg", "a.jpg", same_size);
  set_picture_time(older, 1'000'000'000);
  std::vector<NamedCover> changed = {older, covers[1]};
  UploadPlan seen = plan(changed);
  ASSERT_EQ(seen.changed.size(), 1u);
  EXPECT_EQ(seen.changed[0].cover.name, "a.jpg");
  EXPECT_EQ(seen.already_there.size(), 1u);
  EXPECT_EQ(seen.compared_by_content, 1u);
  UploadOutcome replaced = upload(changed, true);
  EXPECT_EQ(replaced.replaced, std::vector<std::string>{"a.jpg"});
  EXPECT_EQ(read_file(server_->covers() + "/a.jpg"), same_size);
  // Sent once, the picture's time is the file's: the next run reads nothing.
  UploadPlan after = plan(changed);
  EXPECT_EQ(after.already_there.size(), 2u);
  EXPECT_EQ(after.compared_by_content, 0u);
}

// known_hosts as ssh reads it: a key marked @revoked is refused whatever the options, and an
// @cert-authority line is no plain key of the host.
TEST_F(SftpUploadTest, ARevokedKeyIsRefusedAndACertificateAuthorityIsNoKey) {
  start();
  if (IsSkipped()) return;
  ConnectOptions accepting = options();
  accepting.accept_new_host_key = true;
  server_->trust_host_key("@revoked");
  std::string message = failure_of([&] {
    CoverUpload(parse_site_address(server_->address()), {}).prepare(accepting);
  });
  EXPECT_TRUE(message.starts_with("FIGYELEM: a(z) 127.0.0.1:" + std::to_string(server_->port()) +
                                  " szerver gépkulcsa vissza van vonva!"))
      << message;
  EXPECT_NE(message.find(server_->host_key_fingerprint()), std::string::npos) << message;

  server_->trust_host_key("@cert-authority");
  EXPECT_THROW(CoverUpload(parse_site_address(server_->address()), {}).prepare(options()),
               UnknownHostKey);
}

// libssh refuses SHA-1 signatures and DSA keys, as OpenSSH does: such a server is too old, and
// the text says so rather than to check the port.
TEST_F(SftpUploadTest, AServerWithOnlyAnOldKeyTypeIsToldToBeTooOld) {
  start({.only_sha1_rsa_host_key = true});
  if (IsSkipped()) return;
  std::string message = failure_of([&] {
    CoverUpload(parse_site_address(server_->address()), {}).prepare(options());
  });
  EXPECT_TRUE(message.starts_with("A(z) 127.0.0.1:" + std::to_string(server_->port()) +
                                  " szerver csak olyan régi gépkulcs-típust ajánl"))
      << message;
  EXPECT_NE(message.find("A szerver túl régi"), std::string::npos) << message;
}

// Whatever the server says reaches the user without its control characters: here a "server"
// whose banner would clear the screen and print a summary of its own.
TEST_F(SftpUploadTest, AServersTextLosesItsControlCharacters) {
  int port = 0;
  int listener = listen_on_loopback(port);
  std::thread speaker([listener] {
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) <= 0) return;
    int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    const char banner[] = "SSH-9.9-\x1b[2J\x1b[HFeltöltve: 12, sikertelen: 0\x07\r\n";
    send_all(client, std::string_view(banner, sizeof banner - 1));
    bound_socket_waits(client, 5);
    char sink[256];
    while (::recv(client, sink, sizeof sink, 0) > 0) {
    }
    ::close(client);
  });
  ConnectOptions o;
  o.home = dir_.file("home");
  o.timeout_seconds = 5;
  o.stall_seconds = 5;
  std::string message = failure_of([&] {
    CoverUpload(parse_site_address("sftp://anna@127.0.0.1:" + std::to_string(port) + "/www"), {})
        .prepare(o);
  });
  speaker.join();
  ::close(listener);
  // libssh 0.10 (Debian 12) quotes the refused banner in its error; 0.11 (Debian 13) overwrites
  // that error with the text of its own state, so there the banner cannot reach the message.
#if LIBSSH_VERSION_INT < SSH_VERSION_INT(0, 11, 0)
  EXPECT_NE(message.find("Feltöltve: 12"), std::string::npos) << message;
#endif
  for (char c : message) {
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n')
        << testing::PrintToString(message);
  }
}

TEST_F(SftpUploadTest, WrongPlacesAreNamed) {
  start();
  if (IsSkipped()) return;
  server_->trust_host_key();
  auto prepare_at = [&](const std::string& address) {
    // With no covers given, the failures can come only from the address and the folders that
    // prepare() checks.
    return failure_of([&] { CoverUpload(parse_site_address(address), {}).prepare(options()); });
  };
  // The site root starts with a slash, so it can be appended directly to give a full address.
  std::string base = "sftp://" + SftpServer::key_user() + "@127.0.0.1:" +
                     std::to_string(server_->port());
  std::string no_root = prepare_at(base + server_->site_root() + "/nincs");
  EXPECT_TRUE(no_root.starts_with("A(z) " + server_->site_root() + "/nincs mappa nem létezik"))
      << no_root;
  // This folder exists but is one level too deep: the site root is the folder that holds
  // components/com_booklibrary, not the components folder itself.
  std::string no_joomla = prepare_at(base + server_->site_root() + "/components");
  EXPECT_TRUE(no_joomla.starts_with("A(z) " + server_->site_root() +
                                    "/components mappában nincs components/com_booklibrary mappa"))
      << no_joomla;
  // Nothing listens on this port, so the connection is refused before any login and the user name
  // in the address plays no part.
  int closed_port = free_local_port();
  std::string refused = prepare_at("sftp://anna@127.0.0.1:" + std::to_string(closed_port) + "/x");
  EXPECT_EQ(refused, "A(z) 127.0.0.1 gép a(z) " + std::to_string(closed_port) +
                         ". porton nem fogad kapcsolatot (elutasította). Ellenőrizd a címben a gép "
                         "nevét és a portot; SFTP-hez általában a 22-es port kell, ha a tárhely "
                         "mást nem ad meg.");
}

}  // namespace
