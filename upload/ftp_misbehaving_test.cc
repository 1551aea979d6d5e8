// The upload against an FTP server that lies or runs wild, as real servers cannot be made to on
// cue (testing/fake_ftp_server.h), on 127.0.0.1.
#include <fstream>
#include <string>
#include <memory>

#include <gtest/gtest.h>

#include "testing/fake_ftp_server.h"
#include "testing/upload_test_support.h"
#include "upload/cover_upload.h"
#include "upload/upload_texts.h"

namespace {

// The most memory this process has held so far, from the kernel's own count.
size_t peak_memory_bytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

class FtpMisbehavingTest : public testing::Test {
 protected:
  ConnectOptions options(const FakeFtpServer& server) const {
    return server.client_options(dir_.file("home"));
  }

  NamedCover cover(const std::string& name, const std::string& content) {
    return write_cover(dir_.file("képek"), name, name, content);
  }

  UploadOutcome upload(FakeFtpServer& server, const std::vector<NamedCover>& covers) {
    CoverUpload upload(parse_site_address(server.address()), covers);
    upload.prepare(options(server));
    return upload.run(false, {});
  }

  TempDir dir_;
};

// A rename answered with success that leaves the file under its temporary name is no upload.
TEST_F(FtpMisbehavingTest, ARenameThatDoesNothingIsAFailure) {
  FakeFtpBehaviour lying;
  lying.rename_does_nothing = true;
  FakeFtpServer server(lying);
  UploadOutcome outcome = upload(server, {cover("a.jpg", "a"), cover("b.jpg", "b")});
  EXPECT_TRUE(outcome.uploaded.empty());
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_TRUE(outcome.failures[0].starts_with(
      "'a.jpg' nem került a helyére: a szerver jóváhagyta az átnevezést, de utána nem ez a kép "
      "áll ezen a néven"))
      << outcome.failures[0];
  EXPECT_FALSE(outcome.complete());
  EXPECT_EQ(upload_summary_text(outcome),
            "Feltöltve: 0, már fent volt: 0, lecserélve: 0, sikertelen: 1.\n"
            "A feltöltés a hiba miatt leállt: 1 kép maradt el; egy újabb feltöltés ezeket "
            "küldi el.");
}

TEST_F(FtpMisbehavingTest, AListingWithoutEndEndsWithATextInBoundedMemory) {
  FakeFtpBehaviour endless;
  endless.endless_listing = true;
  FakeFtpServer server(endless);
  server.add_file(server.covers() + "/a.jpg", "a");
  CoverUpload upload(parse_site_address(server.address()), {cover("a.jpg", "a")});
  std::string message;
  try {
    upload.prepare(options(server));
  } catch (const Failure& failure) {
    message = failure.what();
  }
  EXPECT_TRUE(message.starts_with("A(z) 127.0.0.1:")) << message;
  EXPECT_NE(message.find("mappa listája helyett több mint 1000000 bejegyzést"), std::string::npos)
      << message;
  EXPECT_LT(peak_memory_bytes(), size_t{1} << 30);
}

// Names in a listing are data: a path, a backslash or a NUL in one never makes it a leftover to
// remove nor a cover that is there.
TEST_F(FtpMisbehavingTest, ListedNamesThatAreNoPlainNamesAreNeverUsed) {
  using namespace std::string_literals;
  FakeFtpBehaviour hostile;
  hostile.extra_listing_lines = {
      "-rw-r--r--   1 anna anna 3 Jan 01  2024 ../../x.jpg.abcdefgh.pelkor-part",
      "-rw-r--r--   1 anna anna 3 Jan 01  2024 ..\\.y.jpg.abcdefgh.pelkor-part",
      "-rw-r--r--   1 anna anna 1 Jan 01  2024 a.jpg\0.bak"s,
  };
  FakeFtpServer server(hostile);
  server.add_file(server.covers() + "/.b.jpg.abcdefgh.pelkor-part", "félkész");
  UploadOutcome outcome = upload(server, {cover("a.jpg", "a")});
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"a.jpg"});
  std::vector<std::string> removed;
  for (const std::string& command : server.commands()) {
    if (command.starts_with("DELE ")) removed.push_back(command);
  }
  EXPECT_EQ(removed, std::vector<std::string>{"DELE " + server.covers() +
                                              "/.b.jpg.abcdefgh.pelkor-part"});
}

// Without SIZE the listing tells what arrived; a server that sets no times has the next run
// compare the content instead, and that is no failure.
TEST_F(FtpMisbehavingTest, AServerWithoutSizeOrSettableTimesStillGetsItsCovers) {
  FakeFtpBehaviour plain;
  plain.knows_size = false;
  FakeFtpServer server(plain);
  std::vector<NamedCover> covers = {cover("a.jpg", "első kép")};
  UploadOutcome first = upload(server, covers);
  EXPECT_TRUE(first.complete()) << testing::PrintToString(first.failures);
  EXPECT_EQ(server.files()[server.covers() + "/a.jpg"], "első kép");
  CoverUpload again(parse_site_address(server.address()), covers);
  const UploadPlan& plan = again.prepare(options(server));
  EXPECT_EQ(plan.already_there.size(), 1u);
  EXPECT_EQ(plan.compared_by_content, 1u);
}

}  // namespace
