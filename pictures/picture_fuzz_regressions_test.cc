// Replays the cover files under testing/fuzz_regressions/pictures/ that once made the picture
// fuzzer find a fault, the way it ran them, each in a child process held to the picture layer's
// memory limit beside the file itself.

#include <filesystem>

#include <gtest/gtest.h>

#include "pictures/picture_limits.h"
#include "testing/kept_fuzz_inputs.h"
#include "testing/limited_child.h"
#include "testing/picture_fuzz_input.h"

namespace {

TEST(PictureFuzzRegressions, EveryInputEndsInAPictureOrAReasonWithinTheLimits) {
  for (const std::filesystem::path& input : kept_fuzz_inputs("pictures")) {
    SCOPED_TRACE(input.filename().string());
    ChildLimits limits;
    limits.extra_memory = kMaxPictureMemory + std::filesystem::file_size(input);
    limits.cpu_seconds = 60;
    ChildOutcome outcome = run_limited([&] { return exercise_picture(input.string()); }, limits);
    EXPECT_EQ(outcome.end, ChildEnd::kReturned) << outcome;
  }
}

}  // namespace
