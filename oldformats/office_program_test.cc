/*
 * Builds folders with runnable files, a file without execute permission and a folder named like
 * the program, then runs the search under different values of PATH and of the folder list.
 */
#include "oldformats/office_program.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/scoped_env.h"
#include "testing/temp_dir.h"
#include "testing/working_dir.h"

namespace {

std::string executable(const TempDir& dir, const std::string& name) {
  std::string path = dir.touch(name, "#!/bin/sh\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(OfficeProgramTest, TakesTheFirstFolderOfPathThenTheProgramFolders) {
  TempDir dir;
  const std::string a = dir.file("a"), b = dir.file("b"), c = dir.file("c"), lib = dir.file("lib");
  const std::string a_soffice = executable(dir, "a/soffice");
  const std::string a_libreoffice = executable(dir, "a/libreoffice");
  const std::string b_libreoffice = executable(dir, "b/libreoffice");
  dir.touch("c/soffice", "not executable");
  dir.touch("c/libreoffice/x");  // a folder of that name
  const std::string lib_soffice = executable(dir, "lib/soffice");
  // Can run, so the case with a relative entry would return it if that entry were not skipped.
  executable(dir, "relative/soffice");

  // The folder c turns up both in PATH and in the folder list, so both searches must pass over its
  // soffice.
  struct Case {
    const char* name;
    std::string path;
    bool search_path;
    std::vector<std::string> folders;
    // Empty when the search is to find nothing.
    std::string found;
  } cases[] = {
      {"soffice before libreoffice in one folder", a + ":" + b, true, {lib}, a_soffice},
      {"the first folder that holds one", b + ":" + a, true, {lib}, b_libreoffice},
      {"a file that does not run and a folder passed over", c + ":" + b, true, {}, b_libreoffice},
      {"relative and empty entries passed over", "relative::" + c, true, {lib}, lib_soffice},
      {"the program folders after PATH", c, true, {c, lib}, lib_soffice},
      {"PATH not searched", a, false, {lib}, lib_soffice},
      {"nowhere", c, true, {c}, ""},
  };
  // From here "relative" would name a folder holding soffice.
  WorkingDir in_dir(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set even where search_path is false: there PATH names a folder with a runnable soffice, and
    // lib_soffice must still be the answer.
    ScopedEnv path("PATH", c.path);
    EXPECT_EQ(find_office_program(c.search_path, c.folders), c.found);
  }
}

}  // namespace
