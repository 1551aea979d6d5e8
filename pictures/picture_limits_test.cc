/*
 * Checks which sizes check_declared_size accepts around the pixel limit, with each outcome turned
 * into a string that is empty for an accepted size.
 */
#include "pictures/picture_limits.h"

#include <limits>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "pictures/picture_failures.h"

namespace {

std::string verdict(std::int64_t width, std::int64_t height) {
  try {
    check_declared_size(width, height);
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

// 10000 × 10000 is exactly the limit and passes; one more row is refused. Sides whose product
// would wrap in 64 bits must still count as too large, and an empty or negative side as damaged.
TEST(CheckDeclaredSize, TheLimitIsTheLastSizeTaken) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t width, height;
    std::string verdict;
  } cases[] = {
      {1, 1, ""},
      {10000, 10000, ""},
      {100000000, 1, ""},
      {1, 100000000, ""},
      {10000, 10001, kTooLargePicture},
      {100000001, 1, kTooLargePicture},
      {17, 5882353, kTooLargePicture},  // 100000001 pixels
      {1, 100000001, kTooLargePicture},
      {std::int64_t{1} << 32, std::int64_t{1} << 32, kTooLargePicture},  // 2^64 wraps to 0
      {kMax, 2, kTooLargePicture},
      {0, 10, kDamagedPicture},
      {10, 0, kDamagedPicture},
      {-1, -1, kDamagedPicture},
      {-kMax, 5, kDamagedPicture},
  };
  for (const Case& c : cases) {
    // Names the failing row.
    SCOPED_TRACE(std::to_string(c.width) + " × " + std::to_string(c.height));
    EXPECT_EQ(verdict(c.width, c.height), c.verdict);
  }
}

}  // namespace
