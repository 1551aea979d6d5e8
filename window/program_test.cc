// The window program as a whole: how it starts, where it finds its icon, and without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"
#include "testing/xvfb.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = PELKOR_WINDOW_PATH;

// Sets or unsets an environment variable until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ProgramTest, WithoutDisplaySaysSoAndPointsToTheCommandLine) {
  ScopedEnv no_display("DISPLAY", std::nullopt);
  ProgramResult result = run_program(kProgram, {});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("DISPLAY"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("pelkor-xml-cli"), std::string::npos) << result.err;
}

// Runs the window program at `program` for a moment in `working_dir` and gives its output.
ProgramResult run_for_a_moment(const std::string& program, const std::string& working_dir) {
  ensure_display();
  return run_program("/usr/bin/timeout", {"2", program}, working_dir);
}

TEST(ProgramTest, InstalledProgramFindsItsIconInThePackageDataFolder) {
  TempDir prefix;
  fs::create_directories(prefix.path() / "bin");
  fs::create_directories(prefix.path() / "share" / "pelkor-xml");
  fs::copy_file(kProgram, prefix.file("bin/pelkor-xml"));
  fs::copy_file(source_dir() + "/resources/pelkor_x.png",
                prefix.file("share/pelkor-xml/pelkor_x.png"));
  TempDir elsewhere;

  ProgramResult installed = run_for_a_moment(prefix.file("bin/pelkor-xml"), elsewhere.path());
  EXPECT_EQ(installed.exit_code, 124) << installed.err;  // still running when stopped
  EXPECT_EQ(installed.out, "");

  // Not installed, the program looks in the working directory, not in its own folder.
  ProgramResult built = run_for_a_moment(kProgram, elsewhere.path());
  EXPECT_EQ(built.exit_code, 124) << built.err;
  EXPECT_EQ(built.out, "Ikon hiba: couldn't open \"" + fs::canonical(elsewhere.path()).string() +
                           "/pelkor_x.png\": no such file or directory\n");
}

}  // namespace
