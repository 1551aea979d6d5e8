// Each refusal of an FTP server told in its own words: the tests' own FTP server on 127.0.0.1
// (testing/fake_ftp_server.h) refuses one command as real servers do, or drops the connection
// at it.
#include <gtest/gtest.h>

#include "testing/fake_ftp_server.h"
#include "testing/upload_test_support.h"
#include "upload/cover_upload.h"

namespace {

const char kCovers[] = "/www/components/com_booklibrary/covers";

TEST(FtpRepliesTest, EachRefusalIsToldWithItsOwnText) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> refusals;
    bool folder_exists;
    std::string text;  // how the first failure, or the failure of the preparation, begins
  };
  const std::string folder = kCovers;
  const Case cases[] = {
      {"the folder may not be made", {{"MKD", "550 Permission denied."}}, false,
       "A szerver nem engedi létrehozni a(z) " + folder + " mappát (hozzáférés megtagadva: "},
      {"the file may not be made", {{"STOR", "553 Could not create file."}}, true,
       "'a.jpg' nem tölthető fel: a szerver nem engedi az írást a(z) " + folder +
           " mappába (hozzáférés megtagadva: "},
      {"the rename is refused", {{"RNTO", "553 Rename failed."}}, true,
       "'a.jpg' nem került a helyére: a szerver nem engedte átnevezni a feltöltött ideiglenes "
       "fájlt ("},
      {"the server aborts the transfer", {{"STOR", "426 Connection closed; transfer aborted."}},
       true, "Megszakadt a kapcsolat a szerverrel 'a.jpg' feltöltése közben ("},
      {"the connection drops at the rename", {{"RNFR", ""}}, true,
       "Megszakadt a kapcsolat a szerverrel 'a.jpg' feltöltése közben ("},
      {"the connection drops at the removal of a leftover", {{"DELE", ""}}, true,
       "Megszakadt a kapcsolat a szerverrel '.regi.jpg.abcdefgh.pelkor-part' feltöltése közben ("},
      {"the listing is refused", {{"LIST", "550 Permission denied."}}, true,
       "A szerver nem engedi megnézni a(z) " + folder + " mappát (hozzáférés megtagadva: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FakeFtpBehaviour behaviour;
    behaviour.refusals = c.refusals;
    FakeFtpServer server(behaviour);
    if (c.folder_exists) server.add_file(folder + "/.regi.jpg.abcdefgh.pelkor-part", "félkész");
    std::vector<NamedCover> covers = {write_cover(dir.file("képek"), "a.jpg", "a.jpg", "a"),
                                      write_cover(dir.file("képek"), "b.jpg", "b.jpg", "b")};
    std::string text;
    try {
      CoverUpload upload(parse_site_address(server.address()), covers);
      upload.prepare(server.client_options(dir.file("home")));
      UploadOutcome outcome = upload.run(false, {});
      EXPECT_TRUE(outcome.uploaded.empty());
      // A refusal that every file would meet ends the run at the first; a dropped connection
      // fails only its own file, and the next cover goes on another one, to drop there too.
      EXPECT_GE(outcome.failures.size(), 1u);
      EXPECT_LE(outcome.failures.size(), covers.size()) << testing::PrintToString(outcome.failures);
      if (!outcome.failures.empty()) text = outcome.failures[0];
    } catch (const Failure& failure) {
      text = failure.what();
    }
    EXPECT_TRUE(text.starts_with(c.text)) << text;
    EXPECT_EQ(server.files().count(folder + "/a.jpg"), 0u);
  }
}

}  // namespace
