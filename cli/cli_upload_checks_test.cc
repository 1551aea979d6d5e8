// --upload over FTPS and plain FTP end to end: the built program against vsftpd and the tests'
// own FTP server, both started by the test on 127.0.0.1.
#include <filesystem>
#include <memory>

#include "testing/cli_test_support.h"
#include "testing/fake_ftp_server.h"
#include "testing/ftps_server.h"
#include "testing/test_account.h"
#include "testing/upload_test_support.h"

namespace {

namespace fs = std::filesystem;

class CliUploadChecksTest : public CliTest {
 protected:
  void SetUp() override {
    cover("Az ajtó.jpg", "ajtó képe");
    write_document({book_table("Szabó Magda", "Az ajtó", "ISBN: 9789631427257")});
  }

  ProgramResult upload(const std::string& address, const std::string& password,
                       std::vector<std::string> args) {
    std::string password_file = file("jelszo");
    write_file(password_file, password + "\n");
    fs::permissions(password_file, fs::perms::owner_read);
    std::vector<std::string> all = {"--check", "--upload", address, "--password-file",
                                    password_file};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"konyvek.docx", "képek"});
    return run_program(cli_path(), all, file(""), client_environment(file("home"), file("config")));
  }
};

// --ca-file names the authority the server's certificate is verified against; without it the
// certificate cannot be verified, and the text says how to name one.
TEST_F(CliUploadChecksTest, AnFtpsCertificateIsVerifiedAgainstTheNamedAuthority) {
  std::string refusal = FtpsServer::refusal();
  if (!refusal.empty()) GTEST_SKIP() << "vsftpd cannot run here: " << refusal;
  FtpsServer server(file("server"));
  ProgramResult unverified = upload(server.address(), kTestPassword, {});
  EXPECT_EQ(unverified.exit_code, 1);
  EXPECT_NE(unverified.err.find("szerver tanúsítványa nem ellenőrizhető"), std::string::npos)
      << unverified.err;
  EXPECT_NE(unverified.err.find("\nA saját hitelesítő tanúsítványfájlját a --ca-file kapcsoló is "
                                "megadhatja. Egy kép sem lett feltöltve."),
            std::string::npos)
      << unverified.err;
  EXPECT_FALSE(fs::exists(server.covers()));

  ProgramResult verified = upload(server.address(), kTestPassword, {"--ca-file", server.ca_file()});
  EXPECT_EQ(verified.exit_code, 0) << verified.err << server.log();
  EXPECT_EQ(read_text_file(server.covers() + "/Az ajto.jpg"), "ajtó képe");
}

// Plain FTP goes where --allow-plain-ftp asked for it.
TEST_F(CliUploadChecksTest, PlainFtpGoesWhenAllowed) {
  FakeFtpServer server({});
  ProgramResult r = upload(server.address(), "titok", {"--allow-plain-ftp"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(server.files()[server.covers() + "/Az ajto.jpg"], "ajtó képe");
  EXPECT_EQ((r.out + r.err).find("titok"), std::string::npos);
}

}  // namespace
