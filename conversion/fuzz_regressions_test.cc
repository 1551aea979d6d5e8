// Replays the inputs under testing/fuzz_regressions/ that once made a fuzzer find a fault, each
// the way the fuzzer ran it, in a child process with a memory limit.

#include <filesystem>

#include <gtest/gtest.h>

#include "testing/fuzz_input.h"
#include "testing/hostile_docx.h"
#include "testing/hostile_odt.h"
#include "testing/kept_fuzz_inputs.h"
#include "testing/limited_child.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(FuzzRegressions, EveryInputEndsInAResultOrAFailure) {
  TempDir dir;
  for (const char* const* name = fuzz_cover_names(); *name != nullptr; ++name) {
    dir.touch(std::string("covers/") + *name);
  }
  std::vector<std::pair<fs::path, std::string>> documents;  // input, document to read
  for (const fs::path& input : kept_fuzz_inputs("docx")) {
    documents.emplace_back(input, input.string());
  }
  for (const fs::path& input : kept_fuzz_inputs("xml")) {
    std::string docx = dir.file(input.filename().string() + ".docx");
    hostile::write_main_part(docx, read_file(input));
    documents.emplace_back(input, docx);
  }
  for (const fs::path& input : kept_fuzz_inputs("odt_xml")) {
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
