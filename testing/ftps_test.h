#ifndef PELKOR_TESTING_FTPS_TEST_H_
#define PELKOR_TESTING_FTPS_TEST_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "review/named_covers.h"
#include "testing/ftps_server.h"
#include "testing/temp_dir.h"
#include "testing/upload_test_support.h"

// A test of the upload against a vsftpd of its own: start() makes the server, or skips the test
// where vsftpd cannot run, and options() logs in to it.
class FtpsTest : public testing::Test {
 protected:
  void start(const FtpsServerOptions& options = {}) {
    std::string refusal = FtpsServer::refusal();
    if (!refusal.empty()) GTEST_SKIP() << "vsftpd cannot run here: " << refusal;
    server_ = std::make_unique<FtpsServer>(dir_.file("server"), options);
  }

  ConnectOptions options() const { return server_->client_options(dir_.file("home")); }

  NamedCover cover(const std::string& entry, const std::string& name, const std::string& content) {
    return write_cover(dir_.file("képek"), entry, name, content);
  }

  TempDir dir_;
  std::unique_ptr<FtpsServer> server_;
};

#endif  // PELKOR_TESTING_FTPS_TEST_H_
