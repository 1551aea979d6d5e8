/*
 * Checks the life of a scratch folder from outside: where it is made and with what mode, that it
 * goes with its object, and what is told when it cannot be made. Each test points TMPDIR at a
 * place of its own before it constructs the folder, since the constructor picks the parent from
 * it. The tests that depend on permissions do so in a child without root, and judge it by the text
 * it hands back.
 */
#include "oldformats/scratch_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/failure.h"
#include "testing/limited_child.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The document being converted is copied in there: no one else may enter or list it.
TEST(ScratchFolderTest, IsMadeForItsOwnerAloneUnderTmpdirElseTmp) {
  TempDir dir;
  const std::string file = dir.touch("fájl");
  // A TMPDIR that names no folder counts as unset and gives way to /tmp; one that exists but
  // refuses writing is an error instead, as the last test shows.
  struct Case {
    const char* name;
    std::optional<std::string> tmpdir;
    std::string parent;
  } cases[] = {
      {"TMPDIR", dir.path().string(), dir.path().string()},
      {"no TMPDIR", std::nullopt, "/tmp"},
      {"a TMPDIR that is missing", dir.file("nincs"), "/tmp"},
      {"a TMPDIR that is a file", file, "/tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv tmpdir("TMPDIR", c.tmpdir);
    // Outlives the inner scope, so that the path can still be looked up once the destructor has
    // run.
    std::string path;
    {
      ScratchFolder scratch;
      path = scratch.path();
      EXPECT_EQ(fs::path(path).parent_path(), fs::path(c.parent));
      struct stat info {};
      ASSERT_EQ(::stat(path.c_str(), &info), 0);
      EXPECT_TRUE(S_ISDIR(info.st_mode));
      EXPECT_EQ(info.st_mode & 07777, 0700u);
      EXPECT_EQ(info.st_uid, ::geteuid());
    }
    EXPECT_FALSE(fs::exists(path));
  }
}

// LibreOffice may leave a folder without write permission; its entries go all the same. Root
// may remove them anyway, so the child gives up root.
TEST(ScratchFolderTest, GoesWithFoldersThatLostTheirWritePermission) {
  TempDir dir;
  // The child runs as another user, who must be able to create the scratch folder in here.
  fs::permissions(dir.path(), fs::perms::all);
  ScopedEnv tmpdir("TMPDIR", dir.path().string());
  ChildLimits limits;
  limits.cpu_seconds = 20;
  limits.drop_to_user = kNobodyUser;
  ChildOutcome outcome = run_limited(
      [] {
        std::string path;
        {
          ScratchFolder scratch;
          path = scratch.path();
          fs::create_directories(scratch.file("profile/user/cache"));
          write_file(scratch.file("profile/user/cache/lock"), "x");
          // Comes after the file is written, which needs the permissions. Removing `lock` takes
          // write and search permission on `cache`, and removing `cache` takes write permission on
          // `user`, so a plain recursive removal would fail here.
          fs::permissions(scratch.file("profile/user"),
                          fs::perms::owner_read | fs::perms::owner_exec);
          fs::permissions(scratch.file("profile/user/cache"), fs::perms::none);
        }
        return fs::exists(path) ? "left: " + path : std::string("gone");
      },
      limits);
  EXPECT_EQ(outcome.end, ChildEnd::kReturned) << outcome;
  EXPECT_EQ(outcome.message, "gone");
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(ScratchFolderTest, AFolderThatCannotBeMadeIsTold) {
  TempDir dir;
  fs::create_directory(dir.file("csak olvasható"));
  // Opens the parent alone: the child can reach the inner folder but not write in it.
  fs::permissions(dir.path(), fs::perms::all);
  ScopedEnv tmpdir("TMPDIR", dir.file("csak olvasható"));
  ChildLimits limits;
  limits.cpu_seconds = 20;
  limits.drop_to_user = kNobodyUser;
  ChildOutcome outcome = run_limited(
      [] {
        // Expected to throw; a path returned from here would end as kReturned and fail the test.
        ScratchFolder scratch;
        return scratch.path();
      },
      limits);
  EXPECT_EQ(outcome.end, ChildEnd::kFailed) << outcome;
  EXPECT_EQ(outcome.message, "Az átalakításhoz nem hozható létre ideiglenes mappa itt: " +
                                 dir.file("csak olvasható") + "; nincs hozzá jogosultság.")
      << outcome;
}

}  // namespace
