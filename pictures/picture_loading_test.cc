/*
 * Runs load_picture_fitting from file to pixels: the tests build pictures in memory, write them to
 * a temporary directory, load them into a box and compare sizes and single pixels. Lossless
 * formats are mostly compared exactly, JPEG within a tolerance. Files that must be refused go
 * through failure_of, which turns the Failure into its text. The last test feeds the output of
 * encode_jpeg back through the loader.
 */
#include "pictures/picture_loading.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "pictures/jpeg_encoding.h"
#include "pictures/picture_failures.h"
#include "testing/picture_files.h"
#include "testing/temp_dir.h"

namespace {

using Colour = std::array<unsigned char, 3>;

// Rows follow each other without padding, so (58, 59) in a picture 120 wide starts at byte (59 ×
// 120 + 58) × 3 = 21414. Nothing checks the range: x and y must lie inside the picture.
Colour pixel(const Picture& picture, int x, int y) {
  const unsigned char* p = picture.rgb.data() + (size_t(y) * picture.width + x) * 3;
  return {p[0], p[1], p[2]};
}

// EXPECT rather than ASSERT, so one wrong channel does not hide the others.
void expect_near(Colour actual, Colour expected, int tolerance) {
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
  }
}

// The same values as in halves below; the two must change together.
const Colour kRed{220, 20, 30}, kBlue{20, 40, 200};

// 400 × 200: red on the left, blue on the right.
Rgba halves(int x, int) { return x < 200 ? Rgba{220, 20, 30, 255} : Rgba{20, 40, 200, 255}; }

// Catches Failure alone: another exception, such as the invalid_argument for an empty box, escapes
// and fails the test. The text for a successful load equals none of the reasons.
std::string failure_of(const std::string& path, int max_width = 120, int max_height = 170) {
  try {
    load_picture_fitting(path, max_width, max_height);
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "no failure";
}

// The width decides the scale: 120 / 400 = 0.3 gives 120 × 60, and the colour edge moves from 200
// to 60. The columns 58 and 61 lie close on either side of it, so a shifted or blurred edge shows.
// The JPEG is decoded at 3/8, 150 × 75, since 2/8 would give only 100 × 50, and is then averaged
// down.
TEST(LoadPictureFitting, EveryFormatToldByContentFitsTheBox) {
  std::vector<unsigned char> rgba = rgba_of(400, 200, halves);
  std::vector<unsigned char> indexes;
  // One palette index a pixel: only the red half has 220 in its red channel, and the order matches
  // the palette {kRed, kBlue}.
  for (size_t i = 0; i < rgba.size(); i += 4) indexes.push_back(rgba[i] == 220 ? 0 : 1);
  Picture rgb = picture_of(400, 200, [](int x, int y) {
    Rgba c = halves(x, y);
    return Colour{c[0], c[1], c[2]};
  });
  struct Case {
    const char* name;  // deliberately not the format's: the content decides
    std::string bytes;
    int tolerance;
  } cases[] = {
      {"a.png", jpeg_file(rgb), 8},
      {"b.jpg", png_file(400, 200, rgba), 0},
      {"c.webp", gif_file(400, 200, {kRed, kBlue}, indexes), 0},
      {"d.gif", webp_file(400, 200, rgba), 0},
      {"e", gif_file(400, 200, {kRed, kBlue}, indexes, -1, true), 0},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture = load_picture_fitting(dir.touch(c.name, c.bytes), 120, 170);
    ASSERT_EQ(picture.width, 120);
    ASSERT_EQ(picture.height, 60);
    ASSERT_EQ(picture.rgb.size(), 120u * 60 * 3);
    expect_near(pixel(picture, 0, 0), kRed, c.tolerance);
    expect_near(pixel(picture, 58, 59), kRed, c.tolerance);
    expect_near(pixel(picture, 61, 30), kBlue, c.tolerance);
    expect_near(pixel(picture, 119, 59), kBlue, c.tolerance);
  }
}

// Both sides already fit the box, so the size must stay as it is.
TEST(LoadPictureFitting, ASmallPictureIsNotEnlarged) {
  TempDir dir;
  Picture small = load_picture_fitting(
      dir.touch("kicsi.png", png_file(50, 40, rgba_of(50, 40, halves))), 120, 170);
  EXPECT_EQ(small.width, 50);
  EXPECT_EQ(small.height, 40);
}

TEST(LoadPictureFitting, AFineCheckerboardComesOutGreyNotBlackOrWhite) {
  // Sharp scaling averages what it drops; subsampling or a nearest-pixel scale would keep one
  // of the two colours.
  auto board = [](int x, int y) {
    // Neighbours in a row or a column always differ, so a scaler that picks single pixels returns
    // pure black or white.
    unsigned char v = (x + y) % 2 ? 255 : 0;
    return Rgba{v, v, v, 255};
  };
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"png", png_file(1201, 1703, rgba_of(1201, 1703, board))},
      // Sides a multiple of 8: the scaled decoding pads a partial last block with copies of its
      // edge, which no longer averages to grey.
      {"jpeg", jpeg_file(picture_of(1208, 1696,
                                    [&](int x, int y) {
                                      Rgba c = board(x, y);
                                      return Colour{c[0], c[1], c[2]};
                                    }),
                         100)},
  };
  // The JPEG is first decoded at 1/8, to 151 × 212: each pixel stands for an 8 × 8 block with 32
  // black and 32 white pixels, about 128. The PNG is decoded whole, and each result pixel averages
  // about 10 × 10 of its pixels.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture = load_picture_fitting(dir.touch(c.name, c.bytes), 120, 170);
    ASSERT_EQ(picture.width, 120);
    // ASSERT stops at the first bad byte instead of reporting tens of thousands.
    for (unsigned char v : picture.rgb) ASSERT_NEAR(v, 128, 12);
  }
}

TEST(LoadPictureFitting, TransparencyIsComposedOverWhite) {
  // The clear pixels are black underneath, so a decoder that merely dropped alpha would show black
  // where white is expected.
  auto clear_left = [](int x, int) { return x < 100 ? Rgba{0, 0, 0, 0} : Rgba{0, 0, 0, 255}; };
  std::vector<unsigned char> rgba = rgba_of(200, 100, clear_left);
  std::vector<unsigned char> indexes;
  // Clear pixels take entry 0, which is 9, 9, 9 in the GIF's palette, so white there can only come
  // from its transparency.
  for (size_t i = 0; i < rgba.size(); i += 4) indexes.push_back(rgba[i + 3] ? 1 : 0);
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"png", png_file(200, 100, rgba)},
      {"webp", webp_file(200, 100, rgba)},
      {"gif", gif_file(200, 100, {{9, 9, 9}, {0, 0, 0}}, indexes, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box is larger than the picture, so nothing is scaled and the colours can be compared
    // exactly.
    Picture picture = load_picture_fitting(dir.touch(c.name, c.bytes), 400, 400);
    ASSERT_EQ(picture.width, 200);
    EXPECT_EQ(pixel(picture, 10, 50), (Colour{255, 255, 255}));
    EXPECT_EQ(pixel(picture, 150, 50), (Colour{0, 0, 0}));
  }
  // Half transparent black shows as a browser shows it on white: composed in sRGB values.
  std::string half = png_file(4, 4, rgba_of(4, 4, [](int, int) { return Rgba{0, 0, 0, 128}; }));
  Picture grey = load_picture_fitting(dir.touch("half.png", half), 4, 4);
  // Black at alpha 128 leaves 255 - 128 = 127 of the white. Blending in linear light would give
  // about 187.
  EXPECT_EQ(pixel(grey, 1, 1), (Colour{127, 127, 127}));
}

TEST(LoadPictureFitting, AnAnimatedWebpShowsItsFirstFrame) {
  auto solid = [](Rgba colour) { return rgba_of(30, 20, [=](int, int) { return colour; }); };
  std::string animation =
      animated_webp_file(30, 20, {solid({0, 200, 0, 255}), solid({200, 0, 0, 255})});
  TempDir dir;
  // The second frame is red, so showing the last frame or a mixture of the two would fail.
  Picture picture = load_picture_fitting(dir.touch("anim.webp", animation), 120, 170);
  ASSERT_EQ(picture.width, 30);
  ASSERT_EQ(picture.height, 20);
  EXPECT_EQ(pixel(picture, 15, 10), (Colour{0, 200, 0}));
}

TEST(LoadPictureFitting, AnAnimationsFirstFrameStandsWhereItIsPlacedOnItsCanvas) {
  // A red 4 × 2 frame at (6, 10) of a 20 × 16 canvas; the rest is transparent, so white.
  std::string frame = webp_file(4, 2, rgba_of(4, 2, [](int, int) { return Rgba{200, 0, 0, 255}; }));
  TempDir dir;
  // WebP stores frame offsets in units of two pixels, so 6 and 10 have to be even.
  Picture picture = load_picture_fitting(
      dir.touch("placed.webp", animated_webp_on_canvas(20, 16, frame, 4, 2, 6, 10)), 120, 170);
  ASSERT_EQ(picture.width, 20);
  ASSERT_EQ(picture.height, 16);
  // Every pixel is checked, so a frame that is shifted, stretched or repeated is found as well as
  // a missing one.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 20; ++x) {
      bool inside = x >= 6 && x < 10 && y >= 10 && y < 12;
      ASSERT_EQ(pixel(picture, x, y), (inside ? Colour{200, 0, 0} : Colour{255, 255, 255}))
          << x << ", " << y;
    }
  }
}

TEST(LoadPictureFitting, ACmykJpegHasItsColours) {
  TempDir dir;
  // No cyan, full magenta and yellow: red.
  Picture picture =
      load_picture_fitting(dir.touch("cmyk.jpg", cmyk_jpeg_file(16, 16, {255, 0, 0, 255})), 8, 8);
  // The stored values are 255 - ink, so 255 in the first and last channels means no cyan and no
  // black. cmyk_to_rgb gives red (255 × 255 + 127) / 255 = 255, and green and blue 127 / 255 = 0.
  // Taken as plain ink, the same values would come out black.
  expect_near(pixel(picture, 4, 4), {255, 0, 0}, 6);
}

// PNG stores its numbers with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20. The
// braces build the string from four chars, so zero bytes are kept.
std::string big_endian32(unsigned v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

TEST(LoadPictureFitting, HostileFilesFailWithAReason) {
  Picture photo = picture_of(300, 200, [](int x, int y) {
    return Colour{static_cast<unsigned char>(x), static_cast<unsigned char>(y), 90};
  });
  std::string jpeg = jpeg_file(photo);
  std::string png = png_file(300, 200, rgba_of(300, 200, halves));
  std::string gif = gif_file(8, 8, {kRed}, std::vector<unsigned char>(64, 0));
  std::string webp = webp_file(300, 200, rgba_of(300, 200, halves));

  // A JPEG whose frame header claims 60000 × 60000.
  std::string huge_jpeg = jpeg;
  // After the two marker bytes come the length (2 bytes) and the precision (1), so the height
  // starts at offset 5 and the width at 7. 0xEA60 is 60000, below libjpeg's own limit of 65500, so
  // the refusal comes from the normal size check and not from check_refused_size.
  size_t sof = huge_jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  huge_jpeg.replace(sof + 5, 4, "\xEA\x60\xEA\x60");
  // A PNG whose header (with a right CRC) claims 20000 × 20000 and whose data is a few bytes.
  std::string huge_png = png.substr(0, 8) +
                         png_chunk("IHDR", big_endian32(20000) + big_endian32(20000) +
                                               std::string("\x08\x02\0\0\0", 5)) +
                         png_chunk("IDAT", "xx") + png_chunk("IEND", "");
  // A GIF whose screen and frame are 65535 × 65535.
  std::string huge_gif = std::string("GIF89a\xFF\xFF\xFF\xFF\x00\x00\x00", 13) +
                         std::string(",\0\0\0\0\xFF\xFF\xFF\xFF\0\x02\x02\x44\x01\0;", 16);
  // A lossless WebP whose header claims 16384 × 16384.
  std::string vp8l = std::string("\x2F\xFF\xFF\xFF\x0F", 5) + std::string(20, '\0');
  // The sizes must agree with the contents: the chunk holds 5 + 20 = 25 bytes (0x19), an odd
  // number, so a padding byte follows that it does not count. RIFF counts 4 + 8 + 25 + 1 = 38
  // (0x26).
  std::string huge_webp = "RIFF" + std::string("\x26\0\0\0", 4) + "WEBPVP8L" +
                          std::string("\x19\0\0\0", 4) + vp8l + std::string(1, '\0');

  TempDir dir;
  // Makes mappa.jpg a directory that bears a picture's name.
  dir.touch("mappa.jpg/x");
  struct Case {
    const char* name;
    std::string bytes;  // not written when empty and the name is absent
    const char* reason;
  } cases[] = {
      {"half.jpg", jpeg.substr(0, jpeg.size() / 2), kDamagedPicture},
      {"no-end.jpg", jpeg.substr(0, jpeg.size() - 2), kDamagedPicture},
      {"head-only.jpg", jpeg.substr(0, 20), kDamagedPicture},
      {"magic-and-garbage.jpg", "\xFF\xD8\xFF" + std::string(500, 'x'), kDamagedPicture},
      {"half.png", png.substr(0, png.size() / 2), kDamagedPicture},
      {"bad-crc.png", png.substr(0, 20) + "\x01" + png.substr(21), kDamagedPicture},
      {"half.gif", gif.substr(0, gif.size() / 2), kDamagedPicture},
      {"screen-only.gif", gif.substr(0, 13), kDamagedPicture},
      {"half.webp", webp.substr(0, webp.size() / 2), kDamagedPicture},
      {"garbage.jpg", "this is no picture at all", kUnknownPictureFormat},
      {"empty.png", "", kUnknownPictureFormat},
      {"huge.jpg", huge_jpeg, kTooLargePicture},
      {"huge.png", huge_png, kTooLargePicture},
      {"huge.gif", huge_gif, kTooLargePicture},
      {"huge.webp", huge_webp, kTooLargePicture},
  };
  // no-end.jpg lacks just the two bytes of the end marker, a mere warning to libjpeg that
  // TJFLAG_STOPONWARNING turns into a failure. In bad-crc.png byte 20 is the top byte of the
  // height, so the header claims over 16 million rows; damaged is expected, not too large, because
  // its checksum no longer matches.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failure_of(dir.touch(c.name, c.bytes)), c.reason);
  }
  EXPECT_EQ(failure_of(dir.file("nincs.jpg")), kUnreadablePicture);
  // Opening a directory for reading succeeds; the regular file test after fstat refuses it.
  EXPECT_EQ(failure_of(dir.file("mappa.jpg")), kUnreadablePicture);
}

// The box equals the picture, so it comes back unscaled, and the compared columns lie far from the
// edge at 60, where JPEG mixes the colours.
TEST(EncodeJpeg, GivesAJpegOfThePicture) {
  Picture picture = picture_of(120, 60, [](int x, int) { return x < 60 ? kRed : kBlue; });
  std::string jpeg = encode_jpeg(picture, 85);
  ASSERT_TRUE(jpeg.starts_with("\xFF\xD8\xFF"));
  TempDir dir;
  Picture back = load_picture_fitting(dir.touch("back.jpg", jpeg), 120, 60);
  ASSERT_EQ(back.width, 120);
  ASSERT_EQ(back.height, 60);
  expect_near(pixel(back, 10, 30), kRed, 8);
  expect_near(pixel(back, 110, 30), kBlue, 8);
  // Shows that quality reaches the encoder.
  EXPECT_LT(jpeg.size(), encode_jpeg(picture, 100).size());
}

}  // namespace
