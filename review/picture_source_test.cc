/*
 * Checks both outcomes of picture_source, the embedded thumbnail and the link with its reason, on
 * real files in a temporary folder, and the MIME type on bare byte strings. The embedded letters
 * are turned back into bytes by a decoder of the test's own, so the encoder is not checked against
 * itself. The case that runs out of memory runs in a child under a memory limit, apart from the
 * other tests.
 */
#include "review/picture_source.h"

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "pictures/jpeg_thumbnail.h"
#include "pictures/picture_failures.h"
#include "pictures/picture_loading.h"
#include "testing/limited_child.h"
#include "testing/picture_files.h"
#include "testing/temp_dir.h"

namespace {

using namespace std::string_view_literals;

TEST(PictureMimeType, ToldByTheFirstBytesOnly) {
  EXPECT_EQ(picture_mime_type("\xFF\xD8\xFF\xE0rest"), "image/jpeg");
  EXPECT_EQ(picture_mime_type("\x89PNG\r\n\x1A\n"), "image/png");
  EXPECT_EQ(picture_mime_type("GIF89a"), "image/gif");
  // The sv suffix keeps the zero bytes; a plain C string would end after \x10, before the WEBP
  // mark.
  EXPECT_EQ(picture_mime_type("RIFF\x10\0\0\0WEBPVP8 "sv), "image/webp");
  EXPECT_EQ(picture_mime_type("BM\x36\0"), "image/bmp");
  EXPECT_EQ(picture_mime_type("RIFF\x10\0\0\0WAVE"sv), "");
  EXPECT_EQ(picture_mime_type("<svg onload=x>"), "");
  EXPECT_EQ(picture_mime_type(""), "");
}

// Collects six bits a letter and gives out a byte whenever eight are there. At '=' it stops and
// drops the bits left over: "TQ==" brings 12 bits, of which 8 make 'M' and 4 are padding.
std::string base64_decoded(std::string_view text) {
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0, count = 0;
  for (char c : text) {
    if (c == '=') break;
    bits = bits << 6 | static_cast<unsigned>(kAlphabet.find(c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 255);
    }
  }
  return out;
}

TEST(PictureSource, EveryDecodablePictureIsEmbeddedAsAThumbnailTheRestLinked) {
  TempDir dir;
  // A scan far above the old limit for embedding: noise does not compress.
  unsigned seed = 1;
  Picture scan = picture_of(1200, 1800, [&](int, int) {
    // Unsigned arithmetic wraps, so the sequence is well defined. The bytes are taken from the
    // higher bits, since the lowest bits of such a generator repeat after a few steps.
    seed = seed * 1103515245 + 12345;
    return std::array<unsigned char, 3>{static_cast<unsigned char>(seed >> 16),
                                        static_cast<unsigned char>(seed >> 8), 60};
  });
  std::string big = dir.touch("képek/nagy.jpg", jpeg_file(scan, 90));
  // Guards the setup: a scan that came out small would prove nothing about big files.
  ASSERT_GT(std::filesystem::file_size(big), 1024u * 1024);
  dir.touch("képek/kicsi.JPG", png_file(30, 20, std::vector<unsigned char>(30 * 20 * 4, 200)));
  const std::string png = "\x89PNG\r\n\x1A\n";
  // The signature is right and the rest is not, so the file counts as a damaged picture and not as
  // an unknown format.
  dir.touch("képek/hamis.png", png + "ab");
  dir.touch("képek/Thumbs.db", "small, but no picture");
  // The file x inside makes mappa.png a folder despite its name. The nincs.png of the table below
  // is never created.
  dir.touch("képek/mappa.png/x");
  std::string folder = dir.path().string();

  struct Case {
    const char* name;
    int width, height;  // of the embedded thumbnail; 0 when linked
    const char* link;
    const char* failure;
  } cases[] = {
      {"nagy.jpg", 113, 170, "", ""},
      {"kicsi.JPG", 30, 20, "", ""},
      {"hamis.png", 0, 0, "k%C3%A9pek/hamis.png", kDamagedPicture},
      {"Thumbs.db", 0, 0, "k%C3%A9pek/Thumbs.db", kUnknownPictureFormat},
      {"mappa.png", 0, 0, "k%C3%A9pek/mappa.png", kUnreadablePicture},
      {"nincs.png", 0, 0, "k%C3%A9pek/nincs.png", kUnreadablePicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureSource source = picture_source(dir.file(std::string("képek/") + c.name), folder);
    EXPECT_EQ(source.failure, c.failure);
    if (!c.width) {
      EXPECT_EQ(source.src, c.link);
      continue;
    }
    const std::string prefix = "data:image/jpeg;base64,";
    ASSERT_TRUE(source.src.starts_with(prefix)) << source.src.substr(0, 40);
    std::string jpeg = base64_decoded(std::string_view(source.src).substr(prefix.size()));
    EXPECT_LT(jpeg.size(), 16u * 1024);
    // The box of 1000 by 1000 is larger than any thumbnail, so loading does not shrink it again
    // and the sizes compared are those embedded.
    Picture thumbnail = load_picture_fitting(dir.touch("thumbnail.jpg", jpeg), 1000, 1000);
    EXPECT_EQ(thumbnail.width, c.width);
    EXPECT_EQ(thumbnail.height, c.height);
  }
}

// The data URI holds the thumbnail's bytes exactly, whatever their count leaves over in the last
// group of three that base64 writes as four letters.
TEST(PictureSource, TheDataUriHoldsTheThumbnailsBytesExactly) {
  TempDir dir;
  std::set<size_t> remainders;
  // Tries slightly different pictures until the JPEG sizes have left each of the remainders 0, 1
  // and 2 when divided by three.
  for (int side = 8; side < 40 && remainders.size() < 3; ++side) {
    std::string path = dir.touch("kép" + std::to_string(side) + ".png",
                                 png_file(side, side + 3, rgba_of(side, side + 3, [](int x, int y) {
                                   return Rgba{static_cast<unsigned char>(x * 7),
                                               static_cast<unsigned char>(y * 5), 90, 255};
                                 })));
    std::string jpeg = jpeg_thumbnail(path, kThumbnailWidth, kThumbnailHeight, kThumbnailQuality);
    // A remainder already seen is skipped, so each kind of ending is compared once.
    if (!remainders.insert(jpeg.size() % 3).second) continue;
    SCOPED_TRACE(jpeg.size());
    PictureSource source = picture_source(path, dir.path().string());
    const std::string prefix = "data:image/jpeg;base64,";
    ASSERT_TRUE(source.src.starts_with(prefix));
    std::string_view letters = std::string_view(source.src).substr(prefix.size());
    EXPECT_EQ(letters.size() % 4, 0u);
    EXPECT_EQ(base64_decoded(letters), jpeg);
  }
  // Without this the test could pass although some ending never came up.
  EXPECT_EQ(remainders.size(), 3u);
}

// A picture within the pixel limit whose pixels do not fit in the memory left is linked as too
// large; the page is still written.
TEST(PictureSource, APictureBeyondTheMemoryLeftIsLinkedAsTooLarge) {
  if (address_sanitizer_active()) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  TempDir dir;
  std::string path = dir.touch("nagy.png", bilevel_png_file(10000, 10000));  // 400 MB as RGBA
  ChildLimits limits;
  limits.extra_memory = 200 << 20;
  // The src and the reason come back from the child as one string, with a line feed between them.
  ChildOutcome outcome = run_limited(
      [&] {
        PictureSource source = picture_source(path, dir.path().string());
        return source.src + "\n" + source.failure;
      },
      limits);
  EXPECT_EQ(outcome.end, ChildEnd::kReturned) << outcome;
  // The page's folder is the picture's own here, so the link is the bare file name.
  EXPECT_EQ(outcome.message, std::string("nagy.png\n") + kTooLargePicture);
}

}  // namespace
