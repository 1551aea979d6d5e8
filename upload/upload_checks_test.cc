// The upload's checks and limits put to the test with what a wrong server, a wrong picture or a
// dead address actually presents: OpenSSH's sshd and vsftpd started by the test on 127.0.0.1,
// and a port that never answers (testing/silent_port.h).
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "testing/sftp_server.h"
#include "testing/silent_port.h"
#include "testing/upload_test_support.h"
#include "upload/cover_upload.h"

namespace {

using Clock = std::chrono::steady_clock;

class UploadChecksTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ::unsetenv("SSH_AUTH_SOCK"); }

  // Why the tests that need sshd skip, or the empty text.
  static std::string sshd_refusal() { return SftpServer::refusal({}); }

  std::unique_ptr<SftpServer> start(const std::string& name, const SftpServerOptions& options = {}) {
    return std::make_unique<SftpServer>(dir_.file(name), options);
  }

  ConnectOptions options(const SftpServer& server) const {
    ConnectOptions o;
    o.home = server.client_home();
    o.timeout_seconds = 10;
    o.stall_seconds = 10;
    return o;
  }

  NamedCover cover(const std::string& name, const std::string& content) {
    return write_cover(dir_.file("képek"), name, name, content);
  }

  TempDir dir_;
};

// known_hosts holds an ed25519 key for the address, the server there shows an ECDSA one: that is
// a changed key, refused whatever the options, not a new one for the user to accept.
TEST_F(UploadChecksTest, AKeyOfAnotherTypeThanKnownHostsHoldsIsRefusedAsChanged) {
  if (!sshd_refusal().empty()) GTEST_SKIP() << "sshd cannot run here: " << sshd_refusal();
  std::unique_ptr<SftpServer> known = start("known");
  std::unique_ptr<SftpServer> other = start("other", {.ecdsa_host_key = true});
  known->trust_host_key("", other->port());
  std::string recorded = read_file(known->known_hosts());
  ConnectOptions accepting = options(*known);
  accepting.accept_new_host_key = true;
  accepting.confirmed_host_key = other->host_key_fingerprint();
  std::string message = failure_text([&] {
    CoverUpload(parse_site_address(other->address()), {cover("a.jpg", "a")}).prepare(accepting);
  });
  EXPECT_TRUE(message.starts_with("FIGYELEM: a(z) 127.0.0.1:" + std::to_string(other->port()) +
                                  " szerver gépkulcsa megváltozott!"))
      << message;
  EXPECT_NE(message.find(other->host_key_fingerprint()), std::string::npos) << message;
  // The line to remove the old key names the server as known_hosts does, with its port.
  EXPECT_NE(message.find("ssh-keygen -R '[127.0.0.1]:" + std::to_string(other->port()) + "' -f '" +
                         known->known_hosts() + "'"),
            std::string::npos)
      << message;
  EXPECT_EQ(read_file(known->known_hosts()), recorded);
  EXPECT_TRUE(names_in(other->covers()).empty());
}

// A key marked @revoked is refused, and only that key: the server's own key, trusted, still
// passes beside another server's revoked one.
TEST_F(UploadChecksTest, ARevokedKeyRefusesThatKeyOnly) {
  if (!sshd_refusal().empty()) GTEST_SKIP() << "sshd cannot run here: " << sshd_refusal();
  std::unique_ptr<SftpServer> server = start("server");
  std::unique_ptr<SftpServer> revoked = start("revoked");
  revoked->trust_host_key("@revoked", server->port());
  std::string revoked_line = read_file(revoked->known_hosts());
  server->trust_host_key();
  write_file(server->known_hosts(), revoked_line + read_file(server->known_hosts()));
  CoverUpload upload(parse_site_address(server->address()), {cover("a.jpg", "a")});
  upload.prepare(options(*server));
  EXPECT_TRUE(upload.run(false, {}).complete()) << server->log();
}

// A key accepted where the user has no ~/.ssh yet: the folder made for known_hosts is the user's
// alone, as ssh makes it, and the covers folder is open to the web server as its files are.
TEST_F(UploadChecksTest, WhatTheUploadMakesHasTheModesItShould) {
  if (!sshd_refusal().empty()) GTEST_SKIP() << "sshd cannot run here: " << sshd_refusal();
  std::unique_ptr<SftpServer> server = start("server");
  std::string home = dir_.file("uj otthon");
  std::filesystem::create_directories(home);
  ConnectOptions o = options(*server);
  o.home = home;
  o.accept_new_host_key = true;
  // The login fails there (no key): the host key check and known_hosts come before it.
  failure_text([&] { CoverUpload(parse_site_address(server->address()), {}).prepare(o); });
  struct stat st;
  ASSERT_EQ(::stat((home + "/.ssh").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  server->trust_host_key();
  CoverUpload upload(parse_site_address(server->address()), {cover("a.jpg", "a")});
  upload.prepare(options(*server));
  ASSERT_TRUE(upload.run(false, {}).complete()) << server->log();
  ASSERT_EQ(::stat(server->covers().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  ASSERT_EQ(::stat((server->covers() + "/a.jpg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A link under a cover's name is no file of that picture: it is told, and neither it nor what it
// points to is replaced.
TEST_F(UploadChecksTest, ALinkUnderACoversNameIsLeftAlone) {
  if (!sshd_refusal().empty()) GTEST_SKIP() << "sshd cannot run here: " << sshd_refusal();
  std::unique_ptr<SftpServer> server = start("server");
  server->trust_host_key();
  std::filesystem::create_directories(server->covers());
  write_file(server->site_root() + "/configuration.php", "<?php // a Joomla beállításai");
  std::filesystem::create_symlink("../../../configuration.php", server->covers() + "/a.jpg");
  CoverUpload upload(parse_site_address(server->address()), {cover("a.jpg", "a"),
                                                              cover("b.jpg", "b")});
  upload.prepare(options(*server));
  UploadOutcome outcome = upload.run(true, {});
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"b.jpg"});
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_TRUE(outcome.failures[0].starts_with("'a.jpg': a szerveren ezen a néven mappa vagy más"))
      << outcome.failures[0];
  EXPECT_TRUE(std::filesystem::is_symlink(server->covers() + "/a.jpg"));
  EXPECT_EQ(read_file(server->site_root() + "/configuration.php"), "<?php // a Joomla beállításai");
}

// A server that takes no key and no password says so, rather than that a key or a password was
// wrong.
TEST_F(UploadChecksTest, AServerThatTakesNoLoginMethodSaysSo) {
  if (!sshd_refusal().empty()) GTEST_SKIP() << "sshd cannot run here: " << sshd_refusal();
  std::unique_ptr<SftpServer> server = start("server", {.no_login_methods = true});
  server->trust_host_key();
  std::string message = failure_text([&] {
    CoverUpload(parse_site_address(server->address()), {}).prepare(options(*server));
  });
  EXPECT_TRUE(message.starts_with("A(z) 127.0.0.1:" + std::to_string(server->port()) +
                                  " szerver nem engedett be '" + SftpServer::key_user() +
                                  "' felhasználóként (a szerver sem kulcsot, sem jelszót nem "
                                  "fogad). Kérdezd meg a tárhely üzemeltetőjét, hogyan lehet "
                                  "belépni."))
      << message;
}

// A server that takes keys only, none of which it knows: a password would not help, the key on
// the server would.
TEST_F(UploadChecksTest, AServerThatTakesKeysOnlyAsksForTheKeyNotAPassword) {
  if (!sshd_refusal().empty()) GTEST_SKIP() << "sshd cannot run here: " << sshd_refusal();
  std::unique_ptr<SftpServer> server = start("server", {.key_only = true});
  server->trust_host_key();
  server->remove_client_key();
  std::string message = failure_text([&] {
    CoverUpload(parse_site_address(server->address()), {}).prepare(options(*server));
  });
  EXPECT_EQ(message, "A(z) 127.0.0.1:" + std::to_string(server->port()) +
                         " szerver nem engedett be '" + SftpServer::key_user() +
                         "' felhasználóként (SSH-kulccsal; jelszóval a szerver nem enged be). "
                         "Ez a szerver csak SSH-kulccsal enged be: a nyilvános kulcsodnak "
                         "(például ~/.ssh/id_ed25519.pub) a szerveren kell lennie ennél a "
                         "felhasználónál. Kérdezd meg a tárhely üzemeltetőjét, hogyan teheted "
                         "fel, vagy ellenőrizd a felhasználónevet.");
}

// The user's ~/.ssh/config is not the program's: lines there that would send it elsewhere, read
// another known_hosts or refuse the server's key type change nothing.
TEST_F(UploadChecksTest, TheUsersSshConfigChangesNothing) {
  if (!sshd_refusal().empty()) GTEST_SKIP() << "sshd cannot run here: " << sshd_refusal();
  std::unique_ptr<SftpServer> server = start("server");
  server->trust_host_key();
  write_file(server->client_home() + "/.ssh/config",
             "Host *\n"
             "  HostKeyAlgorithms ssh-rsa\n"
             "  UserKnownHostsFile /dev/null\n"
             "  Port 1\n"
             "  User senki\n");
  CoverUpload upload(parse_site_address(server->address()), {cover("a.jpg", "a")});
  upload.prepare(options(*server));
  UploadOutcome outcome = upload.run(false, {});
  EXPECT_TRUE(outcome.complete()) << testing::PrintToString(outcome.failures) << server->log();
  EXPECT_EQ(read_file(server->covers() + "/a.jpg"), "a");
}

// A picture that cannot be read is left out with the cause the system gave, not one of a later
// call; no part of it stays on the server, and the others go.
TEST_F(UploadChecksTest, AnUnreadablePictureIsToldByItsOwnCause) {
  if (!sshd_refusal().empty()) GTEST_SKIP() << "sshd cannot run here: " << sshd_refusal();
  std::unique_ptr<SftpServer> server = start("server");
  server->trust_host_key();
  // The kernel's file of this process's memory opens, and reads as an input/output error at its
  // start; a link to itself does not open.
  NamedCover unreadable{"a.jpg", "a.jpg", "/proc/self/mem", 0, 0};
  std::string loop = dir_.file("hurok.jpg");
  std::filesystem::create_symlink(loop, loop);
  NamedCover unopenable{"c.jpg", "c.jpg", loop, 0, 0};
  CoverUpload upload(parse_site_address(server->address()),
                     {unreadable, cover("b.jpg", "b"), unopenable});
  upload.prepare(options(*server));
  UploadOutcome outcome = upload.run(false, {});
  EXPECT_EQ(outcome.failures,
            (std::vector<std::string>{
                "'a.jpg' kimaradt: A kép nem olvasható: /proc/self/mem\nadatátviteli hiba a lemezen.",
                "'c.jpg' kimaradt: A kép nem olvasható: " + loop +
                    "\ntúl sok szimbolikus link követi egymást (hurok)."}));
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"b.jpg"});
  EXPECT_EQ(names_in(server->covers()), std::set<std::string>{"b.jpg"});
}

// An address where no connection is ever made ends after the limit given, with a text that says
// how long it waited, and at once when the user cancels; over SFTP and FTPS alike.
TEST_F(UploadChecksTest, AnAddressThatNeverAnswersEndsAtTheLimitOrAtACancel) {
  SilentPort silent;
  struct Case {
    const char* scheme;
    bool cancel;
    std::string text;
  };
  std::string host = "127.0.0.1:" + std::to_string(silent.port());
  const Case cases[] = {
      {"sftp", false, "A(z) " + host + " szerver 1 másodperc alatt sem válaszolt."},
      {"ftps", false, "A(z) " + host + " szerver 1 másodperc alatt sem válaszolt."},
      {"sftp", true, "A kapcsolódás megszakítva: egy kép sem lett feltöltve."},
      {"ftps", true, "A kapcsolódás megszakítva: egy kép sem lett feltöltve."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scheme) + (c.cancel ? " cancelled" : " timed out"));
    ConnectOptions o;
    o.home = dir_.file("home");
    o.timeout_seconds = c.cancel ? 60 : 1;
    std::atomic<bool> cancel{false};
    o.cancel = &cancel;
    CancelLater canceller(cancel, c.cancel);
    Clock::time_point begun = Clock::now();
    std::string message = failure_text([&] {
      CoverUpload(parse_site_address(std::string(c.scheme) + "://anna@" + host + "/www"), {})
          .prepare(o);
    });
    canceller.join();
    EXPECT_LT(seconds_since(begun), 5.0);
    EXPECT_TRUE(message.starts_with(c.text)) << message;
  }
}

// Without a limit of its own, a connection waits half a minute: the front ends give none.
TEST_F(UploadChecksTest, TheDefaultConnectionLimitIsHalfAMinute) {
  SilentPort silent;
  ConnectOptions o;
  o.home = dir_.file("home");
  std::string host = "127.0.0.1:" + std::to_string(silent.port());
  std::string message = failure_text([&] {
    CoverUpload(parse_site_address("sftp://anna@" + host + "/www"), {}).prepare(o);
  });
  EXPECT_TRUE(message.starts_with("A(z) " + host + " szerver 30 másodperc alatt sem válaszolt."))
      << message;
}

}  // namespace
