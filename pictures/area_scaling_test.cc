#include "pictures/area_scaling.h"

#include <gtest/gtest.h>

#include "testing/picture_files.h"

namespace {

using Colour = std::array<unsigned char, 3>;

Colour pixel(const Picture& picture, int x, int y) {
  const unsigned char* p = picture.rgb.data() + (size_t(y) * picture.width + x) * 3;
  return {p[0], p[1], p[2]};
}

TEST(ScaleByArea, AFineCheckerboardAveragesToGreyAtAnyRatio) {
  // Picking one pixel of each block, as subsampling does, would give black or white.
  Picture board = picture_of(241, 343, [](int x, int y) {
    unsigned char v = (x + y) % 2 ? 255 : 0;
    return Colour{v, v, v};
  });
  for (auto [width, height] : {std::pair{120, 171}, {120, 170}, {37, 53}, {1, 1}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Picture small = scale_by_area(board, width, height);
    ASSERT_EQ(small.width, width);
    ASSERT_EQ(small.height, height);
    ASSERT_EQ(small.rgb.size(), size_t(width) * height * 3);
    for (unsigned char v : small.rgb) {
      ASSERT_NEAR(v, 127.5, 3);
    }
  }
}

TEST(ScaleByArea, EachTargetPixelIsTheAreaWeightedMean) {
  // Three source pixels onto two: the middle one is split half and half.
  Picture row = picture_of(3, 1, [](int x, int) {
    unsigned char v = static_cast<unsigned char>(x * 90);
    return Colour{v, static_cast<unsigned char>(255 - v), 7};
  });
  Picture small = scale_by_area(row, 2, 1);
  EXPECT_EQ(pixel(small, 0, 0), (Colour{30, 225, 7}));   // (0·1 + 90·½) / 1.5
  EXPECT_EQ(pixel(small, 1, 0), (Colour{150, 105, 7}));  // (90·½ + 180·1) / 1.5
  // The same split along the other axis.
  Picture column = picture_of(1, 3, [](int, int y) {
    unsigned char v = static_cast<unsigned char>(y * 90);
    return Colour{v, v, v};
  });
  Picture short_column = scale_by_area(column, 1, 2);
  EXPECT_EQ(pixel(short_column, 0, 0), (Colour{30, 30, 30}));
  EXPECT_EQ(pixel(short_column, 0, 1), (Colour{150, 150, 150}));
}

TEST(ScaleByArea, KeepsWhereThingsAre) {
  // Left half red, right half blue, top quarter green across: edges stay where they were.
  Picture picture = picture_of(400, 200, [](int x, int y) {
    if (y < 50) return Colour{0, 255, 0};
    return x < 200 ? Colour{255, 0, 0} : Colour{0, 0, 255};
  });
  Picture small = scale_by_area(picture, 40, 20);
  EXPECT_EQ(pixel(small, 20, 2), (Colour{0, 255, 0}));
  EXPECT_EQ(pixel(small, 19, 10), (Colour{255, 0, 0}));
  EXPECT_EQ(pixel(small, 20, 10), (Colour{0, 0, 255}));
  EXPECT_EQ(pixel(small, 0, 19), (Colour{255, 0, 0}));
  EXPECT_EQ(pixel(small, 39, 19), (Colour{0, 0, 255}));
}

}  // namespace
