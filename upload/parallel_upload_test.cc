// Several covers at once, each over a connection of its own, against OpenSSH's and vsftpd's own
// servers on 127.0.0.1, some behind a proxy of the test's (testing/tcp_proxy.h) that cuts one
// connection, takes no second one, or sends the second to another server or to one that never
// answers.
#include <unistd.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "testing/ftps_server.h"
#include "testing/loopback_socket.h"
#include "testing/sftp_server.h"
#include "testing/tcp_proxy.h"
#include "testing/test_account.h"
#include "testing/upload_test_support.h"
#include "upload/cover_upload.h"

namespace {

class ParallelUploadTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ::unsetenv("SSH_AUTH_SOCK"); }

  std::unique_ptr<SftpServer> sftp_server(const std::string& name) {
    std::string refusal = SftpServer::refusal({});
    if (!refusal.empty()) return nullptr;
    return std::make_unique<SftpServer>(dir_.file(name));
  }

  ConnectOptions options(const SftpServer& server) const {
    ConnectOptions o;
    o.home = server.client_home();
    o.timeout_seconds = 10;
    return o;
  }

  // The server's address through `proxy`, whose port known_hosts then names with its key.
  static std::string address_through(const SftpServer& server, const TcpProxy& proxy) {
    server.trust_host_key("", proxy.port());
    std::string address = server.address();
    std::string port = ":" + std::to_string(server.port());
    return address.replace(address.find(port), port.size(), ":" + std::to_string(proxy.port()));
  }

  // `count` covers of `size` bytes each, different from each other.
  std::vector<NamedCover> covers(size_t count, size_t size) {
    std::vector<NamedCover> made;
    for (size_t i = 0; i < count; ++i) {
      std::string name = "borito" + std::to_string(i) + ".jpg";
      made.push_back(write_cover(dir_.file("képek"), name, name,
                                 picture_bytes(size, static_cast<unsigned>(i + 20))));
    }
    return made;
  }

  // The covers folder holds each of these names with the whole picture, and nothing else.
  static void expect_exactly(const std::string& folder, const std::vector<NamedCover>& covers) {
    std::set<std::string> names;
    for (const NamedCover& cover : covers) {
      names.insert(cover.name);
      EXPECT_TRUE(read_file(folder + "/" + cover.name) == read_file(cover.source)) << cover.name;
    }
    EXPECT_EQ(names_in(folder), names);
  }

  TempDir dir_;
};

// The connection that carries the large picture is cut on its way: that picture fails with the
// lost connection's text and keeps no name, the others go on over the other connections, and
// the next run sends it and removes what was left.
TEST_F(ParallelUploadTest, ACutConnectionFailsItsFileAndTheOthersGoOn) {
  std::unique_ptr<SftpServer> server = sftp_server("server");
  if (!server) GTEST_SKIP() << "sshd cannot run here";
  TcpProxy proxy(server->port());
  std::string address = address_through(*server, proxy);
  std::vector<NamedCover> small = covers(7, 20'000);
  std::vector<NamedCover> all = {small[0],
                                 write_cover(dir_.file("képek"), "nagy.jpg", "nagy.jpg",
                                             picture_bytes(3'000'000, 5))};
  all.insert(all.end(), small.begin() + 1, small.end());
  bool cut = false;
  UploadOutcome outcome;
  {
    CoverUpload upload(parse_site_address(address), all);
    upload.prepare(options(*server));
    outcome = upload.run(false, [&](const UploadStep& step) {
      if (cut || step.name != "nagy.jpg" || step.sent < 500'000) return;
      proxy.cut_busiest();
      cut = true;
    });
  }
  ASSERT_TRUE(cut);
  ASSERT_EQ(outcome.failures.size(), 1u) << testing::PrintToString(outcome.failures);
  EXPECT_TRUE(outcome.failures[0].starts_with(
      "Megszakadt a kapcsolat a szerverrel 'nagy.jpg' feltöltése közben"))
      << outcome.failures[0];
  EXPECT_EQ(outcome.uploaded.size(), 7u) << testing::PrintToString(outcome.uploaded);
  EXPECT_EQ(outcome.left_out, 0u);
  EXPECT_EQ(names_in(server->covers()).count("nagy.jpg"), 0u);

  CoverUpload again(parse_site_address(address), all);
  EXPECT_LE(again.prepare(options(*server)).leftovers.size(), 1u);
  EXPECT_TRUE(again.run(false, {}).complete());
  expect_exactly(server->covers(), all);
}

// A host that takes one connection at a time (a proxy that closes every further one at once, as
// sshd's MaxStartups or a hosting firewall does) still gets every cover, without a failure.
TEST_F(ParallelUploadTest, AServerThatTakesOneConnectionStillGetsEveryCover) {
  std::unique_ptr<SftpServer> server = sftp_server("server");
  if (!server) GTEST_SKIP() << "sshd cannot run here";
  TcpProxy proxy(server->port());
  proxy.set_most_connections(1);
  std::string address = address_through(*server, proxy);
  std::vector<NamedCover> all = covers(6, 200'000);
  CoverUpload upload(parse_site_address(address), all);
  upload.prepare(options(*server));
  UploadOutcome outcome = upload.run(false, {});
  EXPECT_TRUE(outcome.complete()) << testing::PrintToString(outcome.failures);
  EXPECT_GE(proxy.refused(), 1) << "no further connection was tried";
  expect_exactly(server->covers(), all);
}

TEST_F(ParallelUploadTest, AnFtpsServerThatTakesOneConnectionStillGetsEveryCover) {
  std::string refusal = FtpsServer::refusal();
  if (!refusal.empty()) GTEST_SKIP() << "vsftpd cannot run here: " << refusal;
  FtpsServer server(dir_.file("server"), {.max_per_ip = 1});
  std::vector<NamedCover> all = covers(6, 200'000);
  CoverUpload upload(parse_site_address(server.address()), all);
  upload.prepare(server.client_options(dir_.file("home")));
  UploadOutcome outcome = upload.run(false, {});
  EXPECT_TRUE(outcome.complete()) << testing::PrintToString(outcome.failures) << server.log();
  expect_exactly(server.covers(), all);
}

// A cancel while four pictures are on their way, one on each connection, cuts all four at once:
// none takes its name, what was done before stays, and the next run removes the four halves and
// sends the rest. The proxy only slows the pictures, so that the four are on their way together.
TEST_F(ParallelUploadTest, ACancelWithFourFilesOnTheirWayLeavesNoPartUnderAName) {
  std::unique_ptr<SftpServer> server = sftp_server("server");
  if (!server) GTEST_SKIP() << "sshd cannot run here";
  TcpProxy proxy(server->port());
  std::string address = address_through(*server, proxy);
  std::vector<NamedCover> all = covers(12, 1'000'000);
  std::atomic<bool> cancel{false};
  std::set<std::string> started;
  CoverUpload upload(parse_site_address(address), all);
  upload.prepare(options(*server));
  // Begun and not ended: on their way.
  UploadOutcome outcome = upload.run(false, [&](const UploadStep& step) {
    started.insert(step.name);
    if (started.size() - step.files_done == 4) cancel = true;
  }, &cancel);
  ASSERT_TRUE(cancel) << "four files were never on their way at once";
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_TRUE(outcome.failures.empty()) << testing::PrintToString(outcome.failures);
  EXPECT_EQ(outcome.uploaded.size() + outcome.left_out, all.size());
  // A file whose rename the cut caught on its way may hold its name, whole, without being
  // counted; no name holds less than a whole picture.
  std::set<std::string> named;
  for (const std::string& name : names_in(server->covers())) {
    if (!name.starts_with(".")) named.insert(name);
  }
  for (const std::string& name : outcome.uploaded) EXPECT_EQ(named.count(name), 1u) << name;
  for (const std::string& name : named) {
    EXPECT_TRUE(read_file(server->covers() + "/" + name) ==
                read_file(dir_.file("képek") + "/" + name))
        << name;
  }

  // One left behind for each file cut: a file cut before its first byte left none.
  CoverUpload again(parse_site_address(address), all);
  size_t leftovers = again.prepare(options(*server)).leftovers.size();
  EXPECT_GE(leftovers, 1u);
  EXPECT_LE(leftovers, 4u);
  EXPECT_TRUE(again.run(false, {}).complete());
  expect_exactly(server->covers(), all);
}

// The first connection reaches the server whose key known_hosts holds; the further ones, through
// the same address, another server with another key. They are refused, with a warning that names
// the key, and every cover goes over the first connection only.
TEST_F(ParallelUploadTest, AFurtherConnectionWithAnotherHostKeyIsRefused) {
  std::unique_ptr<SftpServer> server = sftp_server("server");
  if (!server) GTEST_SKIP() << "sshd cannot run here";
  std::unique_ptr<SftpServer> impostor = sftp_server("impostor");
  ASSERT_NE(server->host_key_fingerprint(), impostor->host_key_fingerprint());
  TcpProxy proxy(server->port());
  std::string address = address_through(*server, proxy);
  std::vector<NamedCover> all = covers(10, 500'000);
  CoverUpload upload(parse_site_address(address), all);
  upload.prepare(options(*server));
  proxy.set_target_port(impostor->port());
  UploadOutcome outcome = upload.run(false, {});
  EXPECT_EQ(outcome.uploaded.size(), all.size());
  ASSERT_EQ(outcome.failures.size(), 1u) << testing::PrintToString(outcome.failures);
  EXPECT_TRUE(outcome.failures[0].starts_with("FIGYELEM: a(z) 127.0.0.1:" +
                                              std::to_string(proxy.port()) +
                                              " szerver egy további kapcsolaton más gépkulcsot "
                                              "mutatott (" + impostor->host_key_fingerprint()))
      << outcome.failures[0];
  EXPECT_NE(outcome.failures[0].find(server->host_key_fingerprint()), std::string::npos);
  expect_exactly(server->covers(), all);
  EXPECT_TRUE(names_in(impostor->covers()).empty());
}

// Each connection the setting allows logs in, as the first did: over SFTP with the key or with
// the password asked once, over FTPS with that password; no more than the setting allows. The
// first file waits until the others are in, so that a quick run does not make them needless.
TEST_F(ParallelUploadTest, EachConnectionTheSettingAllowsLogsIn) {
  enum class Login { kSftpKey, kSftpPassword, kFtps };
  struct Case {
    Login login;
    int connections;
  };
  const Case cases[] = {{Login::kSftpKey, 1},      {Login::kSftpKey, 3},
                        {Login::kSftpPassword, 3}, {Login::kFtps, 1},
                        {Login::kFtps, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.login) << " over " << c.connections);
    std::unique_ptr<SftpServer> sftp;
    std::unique_ptr<FtpsServer> ftps;
    std::string address, covers_folder;
    ConnectOptions o;
    o.timeout_seconds = 10;
    o.connections = c.connections;
    std::string folder = dir_.file("server" + std::to_string(&c - cases));
    if (c.login == Login::kFtps) {
      std::string refusal = FtpsServer::refusal();
      if (!refusal.empty()) GTEST_SKIP() << "vsftpd cannot run here: " << refusal;
      ftps = std::make_unique<FtpsServer>(folder);
      address = ftps->address();
      covers_folder = ftps->covers();
      o.ca_file = ftps->ca_file();
      o.home = dir_.file("home");
    } else {
      bool password = c.login == Login::kSftpPassword;
      std::string refusal = SftpServer::refusal({.password_user = password});
      if (!refusal.empty()) GTEST_SKIP() << "sshd cannot run here: " << refusal;
      sftp = std::make_unique<SftpServer>(folder, SftpServerOptions{.password_user = password});
      sftp->trust_host_key();
      address = password ? sftp->address(kTestUser) : sftp->address();
      covers_folder = sftp->covers();
      o = options(*sftp);
      o.connections = c.connections;
      if (password) sftp->remove_client_key();
    }
    int asked = 0;
    if (c.login != Login::kSftpKey) {
      o.ask_password = [&] {
        ++asked;
        return std::string(kTestPassword);
      };
    }
    // sshd's "Accepted publickey for ..." or "Accepted password for ...", vsftpd's "OK LOGIN".
    auto logins = [&] {
      std::istringstream log(sftp ? sftp->log() : ftps->log());
      int count = 0;
      for (std::string line; std::getline(log, line);) {
        bool sshd = line.starts_with("Accepted ") && line.find(" for ") != std::string::npos;
        if (sshd || line.find("OK LOGIN") != std::string::npos) ++count;
      }
      return count;
    };
    std::vector<NamedCover> all = covers(6, 100'000);
    CoverUpload upload(parse_site_address(address), all);
    upload.prepare(o);
    bool waited = false;
    UploadOutcome outcome = upload.run(false, [&](const UploadStep&) {
      if (waited) return;
      waited = true;
      auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (logins() < c.connections && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    EXPECT_TRUE(outcome.complete()) << testing::PrintToString(outcome.failures);
    EXPECT_EQ(logins(), c.connections) << (sftp ? sftp->log() : ftps->log());
    EXPECT_EQ(asked, c.login == Login::kSftpKey ? 0 : 1);
    expect_exactly(covers_folder, all);
  }
}

// Further connections that reach a server that never says a word hold up nothing: once the first
// connection has sent every file, they are given up at once, long before their limit.
TEST_F(ParallelUploadTest, FurtherConnectionsThatNeverAnswerHoldNothingUp) {
  std::unique_ptr<SftpServer> server = sftp_server("server");
  if (!server) GTEST_SKIP() << "sshd cannot run here";
  TcpProxy proxy(server->port());
  std::string address = address_through(*server, proxy);
  // Listens and never accepts: the kernel takes the connections, and nothing ever answers.
  int mute_port = 0;
  int mute = listen_on_loopback(mute_port);
  std::vector<NamedCover> all = covers(3, 20'000);
  ConnectOptions o = options(*server);
  o.timeout_seconds = 20;
  CoverUpload upload(parse_site_address(address), all);
  upload.prepare(o);
  proxy.redirect_after(1, mute_port);
  auto start = std::chrono::steady_clock::now();
  UploadOutcome outcome = upload.run(false, {});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(outcome.complete()) << testing::PrintToString(outcome.failures);
  expect_exactly(server->covers(), all);
  ::close(mute);
}

}  // namespace
