#include <gtest/gtest.h>

#include "upload/upload_plan.h"

namespace {

// Only a file of a name this program makes is a leftover to remove: not a folder of such a name,
// nor a file of the user's whose name merely ends the same way.
TEST(LeftoverNamesTest, OnlyFilesOfTheProgramsOwnNamesAreLeftovers) {
  std::vector<RemoteEntry> listing = {
      {".a.jpg.abcdefgh.pelkor-part", true, 3, std::nullopt},
      {".b.jpg.abcdefgh.pelkor-part", false, 4096, std::nullopt},
      {"..pelkor-part", true, 3, std::nullopt},
      {".pelkor-part", true, 3, std::nullopt},
  };
  UploadPlan plan = plan_upload({}, listing);
  EXPECT_EQ(plan.leftovers, std::vector<std::string>{".a.jpg.abcdefgh.pelkor-part"});
}

}  // namespace
