#include "pictures/fitting_size.h"

#include <gtest/gtest.h>

namespace {

TEST(FittingSize, ScalesDownNeverUpKeepingTheAspect) {
  struct Case {
    int width, height, max_width, max_height;
    PictureSize expected;
  } cases[] = {
      {1000, 2000, 120, 170, {85, 170}},   // tall: the height decides
      {2000, 1000, 120, 170, {120, 60}},   // wide: the width decides
      {1200, 1700, 120, 170, {120, 170}},  // exactly the box's shape
      {100, 150, 120, 170, {100, 150}},    // small enough already: never enlarged
      {120, 170, 120, 170, {120, 170}},
      {121, 170, 120, 170, {120, 169}},  // 170 × 120 / 121 = 168.6
      {1, 10000, 120, 170, {1, 170}},    // a hair of a picture keeps one pixel
      {10000, 1, 120, 170, {120, 1}},
      {3, 2, 2, 2, {2, 1}},  // 2 × 2 / 3 = 1.33
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(fitting_size(c.width, c.height, c.max_width, c.max_height), c.expected);
  }
}

}  // namespace
