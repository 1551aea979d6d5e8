/*
 * Checks orientation through the whole loading path, then the parser alone on broken input. The
 * first test puts Exif segments into one four-coloured JPEG, loads each result into a 120 × 170
 * box and tells from the corner colours how it was turned. The second damages a good segment in
 * several ways and expects 1 each time.
 */
#include "pictures/exif_orientation.h"

#include <gtest/gtest.h>

#include "pictures/picture_loading.h"
#include "testing/picture_files.h"
#include "testing/temp_dir.h"

namespace {

using Colour = std::array<unsigned char, 3>;
const Colour kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

Colour pixel(const Picture& picture, int x, int y) {
  const unsigned char* p = picture.rgb.data() + (size_t(y) * picture.width + x) * 3;
  return {p[0], p[1], p[2]};
}

// JPEG is lossy, so a channel may be off by 12; the four colours differ from one another by 255 in
// some channel and cannot be confused.
void expect_near(Colour actual, Colour expected) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 12) << "channel " << c;
}

TEST(ExifOrientation, AJpegIsTurnedAsItsCameraSaysBeforeFittingTheBox) {
  // Stored 200 × 100: red top left, green top right, blue bottom left, white bottom right.
  std::string jpeg = jpeg_file(picture_of(200, 100, [](int x, int y) {
    return y < 50 ? (x < 100 ? kRed : kGreen) : (x < 100 ? kBlue : kWhite);
  }));
  struct Case {
    int orientation;
    bool little_endian;
    // Turned first, 100 × 200 fits the box as 85 × 170, since 100 × 170 / 200 = 85; fitted first,
    // it would end as 60 × 120.
    int width, height;
    Colour top_left, top_right, bottom_left, bottom_right;
  } cases[] = {
      {1, false, 120, 60, kRed, kGreen, kBlue, kWhite},
      {2, true, 120, 60, kGreen, kRed, kWhite, kBlue},
      {3, false, 120, 60, kWhite, kBlue, kGreen, kRed},
      {4, true, 120, 60, kBlue, kWhite, kRed, kGreen},
      {5, false, 85, 170, kRed, kBlue, kGreen, kWhite},
      {6, true, 85, 170, kBlue, kRed, kWhite, kGreen},  // the phone held upright
      {6, false, 85, 170, kBlue, kRed, kWhite, kGreen},
      {7, true, 85, 170, kWhite, kGreen, kBlue, kRed},
      {8, false, 85, 170, kGreen, kWhite, kRed, kBlue},
      {9, false, 120, 60, kRed, kGreen, kBlue, kWhite},  // no such orientation: as stored
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.orientation) + (c.little_endian ? " II" : " MM"));
    std::string bytes =
        with_segment(jpeg, exif_orientation_segment(c.orientation, c.little_endian));
    Picture picture = load_picture_fitting(dir.touch("photo.jpg", bytes), 120, 170);
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);
    // The samples lie near the corners, far from the middle, where scaling and compression blend
    // neighbouring colours.
    int right = picture.width - 3, bottom = picture.height - 3;
    expect_near(pixel(picture, 2, 2), c.top_left);
    expect_near(pixel(picture, right, 2), c.top_right);
    expect_near(pixel(picture, 2, bottom), c.bottom_left);
    expect_near(pixel(picture, right, bottom), c.bottom_right);
  }
}

TEST(ExifOrientation, ABrokenExifSegmentCountsAsNone) {
  std::string jpeg = jpeg_file(picture_of(16, 8, [](int, int) { return kRed; }));
  std::string good = exif_orientation_segment(6, false);
  // The undamaged segment has to give 6, or the 1s below would prove nothing.
  ASSERT_EQ(jpeg_exif_orientation(with_segment(jpeg, good)), 6);
  std::string far_ifd = good;
  // Marker and length take 4 bytes and "Exif\0\0" 6; bytes 4 to 7 of the TIFF header hold IFD0's
  // offset, so in big-endian order this is its lowest byte.
  far_ifd[4 + 6 + 7] = '\x7F';  // IFD0 beyond the segment
  std::string cut_entry = good;
  // The entry's bytes stay in the file, so the parser has to stop at the segment's end, not the
  // file's.
  cut_entry[3] = static_cast<char>(cut_entry[3] - 10);  // the segment ends inside the entry
  std::string long_segment = good;
  long_segment[2] = '\x7F';  // a length beyond the file
  int i = 0;
  // The last three have no start-of-image marker, end before a full length field, and hold nothing
  // at all.
  for (const std::string& bytes : {with_segment(jpeg, far_ifd), with_segment(jpeg, cut_entry),
                                   with_segment(jpeg, long_segment), good.substr(0, 12),
                                   std::string("\xFF\xD8\xFF\xE1\0", 5), std::string()}) {
    SCOPED_TRACE(i++);
    EXPECT_EQ(jpeg_exif_orientation(bytes), 1);
  }
}

}  // namespace
