#include "window/upload_settings.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/failure.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char kAddress[] = "sftp://konyvtaros@127.0.0.1:2222/public_html/covers";

mode_t mode_of(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 07777;
  return info.st_mode & 07777;
}

// Sets the file mode creation mask until the end of the scope.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(saved_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t saved_;
};

TEST(UploadSettingsTest, TheFolderFollowsXdgConfigHomeThenHomeThenThePasswordEntry) {
  TempDir dir;
  const std::string config = dir.file("config"), home = dir.file("home");
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  const std::string account_home = entry->pw_dir;
  struct Case {
    const char* name;
    std::optional<std::string> xdg_config_home;
    std::optional<std::string> home;
    std::string folder;
  } cases[] = {
      {"XDG_CONFIG_HOME", config, home, config + "/pelkor-xml"},
      {"a relative XDG_CONFIG_HOME", "config", home, home + "/.config/pelkor-xml"},
      {"an empty XDG_CONFIG_HOME", "", home, home + "/.config/pelkor-xml"},
      {"no XDG_CONFIG_HOME", std::nullopt, home, home + "/.config/pelkor-xml"},
      {"a relative HOME", std::nullopt, "home", account_home + "/.config/pelkor-xml"},
      {"no HOME", std::nullopt, std::nullopt, account_home + "/.config/pelkor-xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg_config_home);
    ScopedEnv home_variable("HOME", c.home);
    EXPECT_EQ(settings_folder(), c.folder);
  }
}

// The settings name the user's web site and account: the folders made for them and the file are
// the user's alone whatever the umask, and an address written is read back.
TEST(UploadSettingsTest, TheFoldersAndTheFileMadeAreTheUsersAlone) {
  TempDir dir;
  ScopedUmask open_mask(0);
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.file("a/b"));
  ASSERT_EQ(load_upload_address(), "");
  save_upload_address("sftp://elso@127.0.0.1/regi");
  save_upload_address(kAddress);
  EXPECT_EQ(load_upload_address(), kAddress);
  for (const char* folder : {"a", "a/b", "a/b/pelkor-xml"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(mode_of(dir.file(folder)), 0700u);
  }
  const std::string file = dir.file("a/b/pelkor-xml/upload.conf");
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_EQ(read_file(file), "upload_address=" + std::string(kAddress) + "\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("a/b/pelkor-xml")),
                          fs::directory_iterator()),
            1);
}

TEST(UploadSettingsTest, TheAddressIsFoundAmongOtherLines) {
  TempDir dir;
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.path().string());
  dir.touch("pelkor-xml/upload.conf",
            "# kézzel írt sor\nupload_port=22\nupload_address=" + std::string(kAddress) + "\n");
  EXPECT_EQ(load_upload_address(), kAddress);
}

TEST(UploadSettingsTest, AFolderThatCannotBeMadeIsNamedInTheFailure) {
  TempDir dir;
  const std::string file = dir.touch("fájl");
  ScopedEnv xdg("XDG_CONFIG_HOME", file);
  std::string message = "(no failure)";
  try {
    save_upload_address(kAddress);
  } catch (const Failure& failure) {
    message = failure.what();
  }
  EXPECT_EQ(message.rfind("A beállítások mappája nem hozható létre: " + file + "/pelkor-xml\n", 0),
            0u)
      << message;
}

// The number of connections the user may write into upload.conf stays through a later save.
TEST(UploadSettingsTest, TheConnectionsTheUserWroteStayAndAreHeldToWhatTheUploadTakes) {
  TempDir dir;
  ScopedEnv config("XDG_CONFIG_HOME", dir.file("config"));
  EXPECT_EQ(load_upload_connections(), 4);
  save_upload_address("sftp://anna@tarhely.hu/www");
  write_file(settings_folder() + "/upload.conf",
             read_file(settings_folder() + "/upload.conf") + "upload_connections=2\n");
  save_upload_address("sftp://anna@masik.hu/www");
  EXPECT_EQ(load_upload_address(), "sftp://anna@masik.hu/www");
  EXPECT_EQ(load_upload_connections(), 2);
  struct Case {
    const char* line;
    int connections;
  } cases[] = {{"upload_connections=1", 1}, {"upload_connections=99", 16},
               {"upload_connections=0", 1}, {"upload_connections=sok", 4},
               {"upload_connections=", 4},  {"upload_connections=-3", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    write_file(settings_folder() + "/upload.conf", std::string(c.line) + "\n");
    EXPECT_EQ(load_upload_connections(), c.connections);
  }
}

}  // namespace
