// The FTPS upload's checks put to the test with what a wrong server actually presents: vsftpd
// started by the test on 127.0.0.1 (testing/ftps_server.h).
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "testing/ftps_server.h"
#include "testing/ftps_test.h"
#include "testing/server_process.h"
#include "testing/test_account.h"
#include "testing/upload_test_support.h"
#include "upload/cover_upload.h"

namespace {

using FtpsChecksTest = FtpsTest;

// A certificate that the trusted authority made for another host is no proof of this one: the
// connection ends before the user name or the password is sent.
TEST_F(FtpsChecksTest, ACertificateForAnotherHostIsRefusedBeforeTheLogIn) {
  start({.certificate_for_another_host = true});
  if (IsSkipped()) return;
  std::string message;
  try {
    CoverUpload(parse_site_address(server_->address()), {cover("a.jpg", "a.jpg", "a")}).prepare(options());
  } catch (const UnverifiedCertificate& failure) {
    message = failure.what();
  }
  EXPECT_TRUE(message.starts_with("A(z) 127.0.0.1:" + std::to_string(server_->port()) +
                                  " szerver tanúsítványa nem ellenőrizhető"))
      << message;
  EXPECT_EQ(server_->log().find("USER"), std::string::npos) << server_->log();
  EXPECT_FALSE(std::filesystem::exists(server_->covers()));
}

// The hidden file an interrupted upload left is found in the listing and removed.
TEST_F(FtpsChecksTest, AHiddenLeftoverIsListedAndRemoved) {
  start();
  if (IsSkipped()) return;
  const std::string leftover = ".a.jpg.abcdefgh.pelkor-part";
  std::filesystem::create_directories(server_->covers());
  write_file(server_->covers() + "/" + leftover, "félkész");
  CoverUpload upload(parse_site_address(server_->address()), {cover("a.jpg", "a.jpg", "a")});
  EXPECT_EQ(upload.prepare(options()).leftovers, std::vector<std::string>{leftover});
  UploadOutcome outcome = upload.run(false, {});
  EXPECT_TRUE(outcome.complete()) << testing::PrintToString(outcome.failures) << server_->log();
  EXPECT_EQ(names_in(server_->covers()), std::set<std::string>{"a.jpg"});
}

// A wrong port and a wrong path are told as such, not as a failure of the server.
TEST_F(FtpsChecksTest, WrongPlacesAreNamed) {
  start();
  if (IsSkipped()) return;
  int closed_port = free_local_port();
  std::string base = "ftps://" + std::string(kTestUser) + "@127.0.0.1:";
  struct Case {
    std::string address;
    std::string text;
  };
  const Case cases[] = {
      {base + std::to_string(closed_port) + "/public_html",
       "A(z) 127.0.0.1 gép a(z) " + std::to_string(closed_port) +
           ". porton nem fogad kapcsolatot (elutasította). Ellenőrizd a címben a gép nevét és a "
           "portot; FTPS-hez általában a 21-es port kell, ha a tárhely mást nem ad meg."},
      {base + std::to_string(server_->port()) + "/public_html/nincs",
       "A(z) /public_html/nincs mappa nem létezik a(z) 127.0.0.1:" +
           std::to_string(server_->port()) + " szerveren."},
      {base + std::to_string(server_->port()) + "/public_html/components",
       "A(z) /public_html/components mappában nincs components/com_booklibrary mappa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::string message;
    try {
      CoverUpload(parse_site_address(c.address), {}).prepare(options());
    } catch (const Failure& failure) {
      message = failure.what();
    }
    EXPECT_TRUE(message.starts_with(c.text)) << message;
  }
}

}  // namespace
