/*
 * Lists the regular files in one folder of kept inputs, sorted because directory iteration has no
 * set order, and checks that the README names each of them.
 */
#include "testing/kept_fuzz_inputs.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "testing/test_paths.h"

namespace fs = std::filesystem;

std::vector<fs::path> kept_fuzz_inputs(const std::string& folder) {
  const fs::path regressions = fs::path(source_dir()) / "testing/fuzz_regressions";
  std::vector<fs::path> inputs;
  fs::path dir = regressions / folder;
  if (fs::is_directory(dir)) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  // These checks do not stop the test, and the list is still returned. A missing folder ends here
  // too, as an empty list.
  EXPECT_FALSE(inputs.empty()) << "no input kept in " << dir.string();
  std::string reasons = read_file(regressions / "README.md");
  for (const fs::path& input : inputs) {
    std::string name = "`" + folder + "/" + input.filename().string() + "`";
    EXPECT_NE(reasons.find(name), std::string::npos) << name << " has no reason in README.md";
  }
  return inputs;
}
