// Replays the inputs under testing/fuzz_regressions/ that once made a fuzzer find a fault, each
// the way the fuzzer ran it, in a child process with a memory limit.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "testing/fuzz_input.h"
#include "testing/hostile_docx.h"
#include "testing/hostile_odt.h"
#include "testing/limited_child.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path regressions_dir() { return fs::path(source_dir()) / "testing/fuzz_regressions"; }

// The inputs kept for one fuzz target. Each must be named, with the reason it is kept, in the
// folder's README: an input nobody can explain cannot be judged when it starts to fail.
std::vector<fs::path> inputs_in(const std::string& folder) {
  std::vector<fs::path> inputs;
  fs::path dir = regressions_dir() / folder;
  if (fs::is_directory(dir)) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  EXPECT_FALSE(inputs.empty()) << "no input kept in " << dir.string();
  std::string reasons = read_file(regressions_dir() / "README.md");
  for (const fs::path& input : inputs) {
    std::string name = "`" + folder + "/" + input.filename().string() + "`";
    EXPECT_NE(reasons.find(name), std::string::npos) << name << " has no reason in README.md";
  }
  return inputs;
}

TEST(FuzzRegressions, EveryInputEndsInAResultOrAFailure) {
  TempDir dir;
  for (const char* const* name = fuzz_cover_names(); *name != nullptr; ++name) {
    dir.touch(std::string("covers/") + *name);
  }
  std::vector<std::pair<fs::path, std::string>> documents;  // input, document to read
  for (const fs::path& input : inputs_in("docx")) documents.emplace_back(input, input.string());
  for (const fs::path& input : inputs_in("xml")) {
    std::string docx = dir.file(input.filename().string() + ".docx");
    hostile::write_main_part(docx, read_file(input));
    documents.emplace_back(input, docx);
  }
  for (const fs::path& input : inputs_in("odt_xml")) {
    std::string odt = dir.file(input.filename().string() + ".odt");
    hostile::write_odt_content(odt, read_file(input));
    documents.emplace_back(input, odt);
  }

  ChildLimits limits;
  limits.extra_memory = size_t{1} << 30;
  limits.cpu_seconds = 60;
  for (const auto& [input, docx] : documents) {
    SCOPED_TRACE(input.filename().string());
    ChildOutcome outcome = run_limited([&] { return exercise_document(docx, dir.file("covers")); },
                                       limits);
    EXPECT_EQ(outcome.end, ChildEnd::kReturned) << outcome;
  }
}

}  // namespace
