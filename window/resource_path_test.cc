/*
 * Checks the order in which the folders are tried. The first test runs a table of cases through
 * the variant that is given its working directory, with real folders only under a temporary
 * prefix. The second lets the lookup ask the process for its working directory.
 */
#include "window/resource_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_dir.h"
#include "testing/working_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(ResourcePathTest, InstalledProgramUsesItsPackageDataFolder) {
  TempDir prefix;
  fs::create_directories(prefix.path() / "bin");
  fs::create_directories(prefix.path() / "share" / "pelkor-xml");
  // The program file itself is not created: the lookup goes by its folder alone.
  std::string installed = prefix.file("bin/pelkor-xml");
  std::string data = prefix.file("share/pelkor-xml");
  // A build folder holds the icon beside the program; another folder does not.
  prefix.touch("build/pelkor_x.png");
  fs::create_directories(prefix.path() / "copy");
  struct Case {
    const char* name;
    std::string program;
    std::string working_dir;
    std::string expected;
  };
  // The working directories here need not exist, since they are only joined to the name as text.
  const Case cases[] = {
      {"installed", installed, "/home/user", data + "/pelkor_x.png"},
      {"build folder", prefix.file("build/pelkor-xml"), "/home/user",
       prefix.file("build/pelkor_x.png")},
      {"folder without the icon", prefix.file("copy/pelkor-xml"), "/home/user",
       "/home/user/pelkor_x.png"},
      {"bin without a data folder", "/opt/other/bin/pelkor-xml", "/w", "/w/pelkor_x.png"},
      {"program unknown", "", "/w", "/w/pelkor_x.png"},
      {"root folder", "", "/", "/pelkor_x.png"},
      {"trailing slash", "", "/a/b/", "/a/b/pelkor_x.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resource_path_for(c.program, c.working_dir, "pelkor_x.png"), c.expected) << c.name;
  }
}

TEST(ResourcePathTest, ProgramWithoutItsOwnIconUsesTheWorkingDirectory) {
  TempDir dir;
  WorkingDir in(dir.path());
  // The expected folder is read back from the process rather than taken from `dir`, as the two
  // spellings may differ when the temporary path holds a symbolic link.
  EXPECT_EQ(resource_path("pelkor_x.png", ""), fs::current_path().string() + "/pelkor_x.png");
  EXPECT_EQ(resource_path("pelkor_x.png", dir.file("elsewhere/pelkor-xml")),
            fs::current_path().string() + "/pelkor_x.png");
}

}  // namespace
