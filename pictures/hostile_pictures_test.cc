// Cover files made by hand against the picture layer's promises: each gives a picture of the size
// it should have or a failure with its reason, never a crash, a hang or more memory than
// picture_limits.h allows. Each runs in a child process whose address space is limited to that.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <thread>

#include "base/failure.h"
#include "pictures/picture_failures.h"
#include "pictures/picture_limits.h"
#include "pictures/picture_loading.h"
#include "testing/limited_child.h"
#include "testing/picture_files.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Colour = std::array<unsigned char, 3>;

std::string big_endian32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string little_endian(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
  return out;
}

const std::string kPngSignature = "\x89PNG\r\n\x1A\n";

// A PNG whose header claims width × height in RGBA, followed by a few bytes of data.
std::string png_claiming(std::uint32_t width, std::uint32_t height) {
  return kPngSignature +
         png_chunk("IHDR", big_endian32(width) + big_endian32(height) +
                               std::string("\x08\x06\x00\x00\x00", 5)) +
         png_chunk("IDAT", std::string("\x78\x9C\x63\x00\x00", 5)) + png_chunk("IEND", "");
}

// A GIF whose logical screen is width × height, with one red pixel as its only frame.
std::string gif_screen(std::uint32_t width, std::uint32_t height) {
  return "GIF89a" + little_endian(width, 2) + little_endian(height, 2) +
         std::string("\x80\x00\x00\xFF\x00\x00\xFF\xFF\xFF", 9) +
         std::string(",\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 16);
}

// `jpeg` with the size in its frame header changed.
std::string jpeg_claiming(std::string jpeg, std::uint32_t width, std::uint32_t height) {
  size_t sof = jpeg.find("\xFF\xC0");
  if (sof == std::string::npos) sof = jpeg.find("\xFF\xC2");
  if (sof == std::string::npos) throw std::runtime_error("no frame header");
  jpeg.replace(sof + 5, 4, big_endian32(height << 16 | width));
  return jpeg;
}

// A lossless WebP whose header claims width × height (at most 16384 a side), with no pixels.
std::string webp_claiming(std::uint32_t width, std::uint32_t height) {
  std::uint32_t bits = (width - 1) | (height - 1) << 14;
  std::string vp8l = "\x2F" + little_endian(bits, 4) + std::string(20, '\0');
  return "RIFF" + little_endian(static_cast<std::uint32_t>(12 + vp8l.size()), 4) + "WEBPVP8L" +
         little_endian(static_cast<std::uint32_t>(vp8l.size()), 4) + vp8l;
}

// Bits written from the lowest of each byte up, as a lossless WebP's bitstream holds them.
class LowBitsFirst {
 public:
  void put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i, ++bits_) {
      if (bits_ % 8 == 0) bytes_ += '\0';
      if (value >> i & 1) bytes_.back() = static_cast<char>(bytes_.back() | 1 << (bits_ % 8));
    }
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int bits_ = 0;
};

// A lossless WebP of width × height transparent pixels that takes no bit a pixel: no transform,
// no colour cache, and each of the five prefix codes a simple code of one symbol. A whole picture
// at the pixel limit in some 30 bytes, which libwebp decodes in full.
std::string uniform_lossless_webp(std::uint32_t width, std::uint32_t height) {
  LowBitsFirst bits;
  bits.put(0x2F, 8);
  bits.put(width - 1, 14);
  bits.put(height - 1, 14);
  bits.put(1, 1);  // alpha used
  bits.put(0, 3);  // version
  bits.put(0, 1);  // no transform
  bits.put(0, 1);  // no colour cache
  bits.put(0, 1);  // one group of prefix codes for the whole picture
  for (int code = 0; code < 5; ++code) {
    bits.put(1, 1);  // a simple code
    bits.put(0, 1);  // of one symbol
    bits.put(0, 1);  // written in one bit
    bits.put(0, 1);  // symbol 0
  }
  std::string vp8l = bits.bytes() + std::string(8, '\0');
  return "RIFF" + little_endian(static_cast<std::uint32_t>(12 + vp8l.size()), 4) + "WEBPVP8L" +
         little_endian(static_cast<std::uint32_t>(vp8l.size()), 4) + vp8l;
}

// A progressive JPEG of width × height pixels in four channels (CMYK) that holds only its first
// scan, the DC coefficients, each one bit: a whole picture at the pixel limit in some 800 KB
// whose coefficients libjpeg keeps at full size, 8 bytes a pixel, however small it decodes.
std::string dc_only_progressive_cmyk_jpeg(std::uint32_t width, std::uint32_t height) {
  auto segment = [](const char* marker, const std::string& body) {
    size_t length = body.size() + 2;
    return std::string(marker, 2) + char(length >> 8) + char(length & 255) + body;
  };
  std::string frame = std::string("\x08") + char(height >> 8) + char(height & 255) +
                      char(width >> 8) + char(width & 255) + "\x04";
  std::string scan = "\x04";
  for (char id = 1; id <= 4; ++id) {
    frame += std::string(1, id) + "\x11" + std::string(1, '\0');
    scan += std::string(1, id) + std::string(1, '\0');
  }
  scan += std::string(3, '\0');  // coefficients 0 to 0, no successive approximation
  // One DC code of one bit, "0", for the difference category 0: every block's DC stays 0.
  std::string huffman =
      std::string(1, '\0') + "\x01" + std::string(15, '\0') + std::string(1, '\0');
  size_t blocks = size_t((width + 7) / 8) * ((height + 7) / 8) * 4;
  return "\xFF\xD8" + segment("\xFF\xDB", std::string(1, '\0') + std::string(64, '\x01')) +
         segment("\xFF\xC2", frame) + segment("\xFF\xC4", huffman) + segment("\xFF\xDA", scan) +
         std::string((blocks + 7) / 8, '\0') + "\xFF\xD9";
}

// The JPEG `jpeg` with an Exif segment whose TIFF structure is `tiff`.
std::string with_exif_tiff(const std::string& jpeg, const std::string& tiff) {
  std::string body = std::string("Exif\0\0", 6) + tiff;
  size_t length = body.size() + 2;
  return with_segment(jpeg,
                      std::string("\xFF\xE1") + char(length >> 8) + char(length & 255) + body);
}

// What loading gives: the size of the picture in the page's box, or the failure's text.
std::string outcome_of(const std::string& path) {
  try {
    Picture picture = load_picture_fitting(path, 120, 120);
    return std::to_string(picture.width) + "×" + std::to_string(picture.height);
  } catch (const Failure& failure) {
    return failure.what();
  }
}

ChildLimits within_the_memory_limit() {
  ChildLimits limits;
  limits.extra_memory = kMaxPictureMemory;
  limits.cpu_seconds = 60;
  return limits;
}

TEST(HostilePictures, EachEndsInItsPictureOrItsReasonWithinTheMemoryLimit) {
  std::string jpeg = jpeg_file(picture_of(320, 240, [](int x, int) {
    return x < 160 ? Colour{200, 20, 30} : Colour{20, 40, 200};
  }));
  std::vector<unsigned char> rgba(64 * 48 * 4, 255);
  std::string lossy = lossy_webp_file(64, 48, rgba), lossless = webp_file(64, 48, rgba);
  std::string animated = animated_webp_file(64, 48, {rgba, rgba});
  std::string pixel = webp_file(1, 1, {0, 0, 0, 255});
  // 5000 frames of 8 × 8, of which only the first is decoded.
  std::vector<std::vector<unsigned char>> frames(5000, std::vector<unsigned char>(64, 1));
  std::string many_frames = animated_gif_file(8, 8, {{0, 0, 0}, {250, 0, 0}}, frames);

  // Exif structures that lead outside themselves or back into themselves; the orientation they
  // would give (6, a quarter turn) must not be taken, and nothing may be read outside the segment.
  std::string orientation_6 = std::string("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12);
  std::string ifd_outside = std::string("II\x2A\0\xF0\xFF\xFF\xFF", 8);
  std::string ifd_on_header = std::string("II\x2A\0\0\0\0\0", 8);  // "II" read as 18761 entries
  std::string entries_past_end = std::string("II\x2A\0\x08\0\0\0\xFF\xFF", 10) +
                                 std::string("\x0F\x01\x02\0\x04\0\0\0\0\0\0\0", 12) +
                                 orientation_6.substr(0, 10);
  // IFD0 whose next IFD is itself, and an entry whose value offset points back at the header.
  std::string ifd_loop = std::string("II\x2A\0\x08\0\0\0\x01\0", 10) +
                         std::string("\x0F\x01\x02\0\x04\0\0\0\0\0\0\0", 12) +
                         std::string("\x08\0\0\0", 4);

  struct Case {
    const char* name;
    std::string bytes;
    std::string outcome;  // the picture's size in a 120 × 120 box, or the failure's text
  } cases[] = {
      {"JPEG claiming 65535 × 65535", jpeg_claiming(jpeg, 65535, 65535), kTooLargePicture},
      {"JPEG claiming the limit, 10000 × 10000", jpeg_claiming(jpeg, 10000, 10000),
       kDamagedPicture},
      {"JPEG claiming one row more", jpeg_claiming(jpeg, 10000, 10001), kTooLargePicture},
      // A frame header that holds the size and nothing else, which libjpeg refuses.
      {"JPEG of a 7-byte frame header claiming 65535 × 65535",
       std::string("\xFF\xD8\xFF\xC0\x00\x07\x08\xFF\xFF\xFF\xFF\xFF\xD9", 13),
       kTooLargePicture},
      {"progressive CMYK JPEG at the limit", dc_only_progressive_cmyk_jpeg(10000, 10000),
       "120×120"},
      // Decoded at 1/8, but all coefficients are kept, at full size: 8 bytes a pixel.
      {"progressive CMYK JPEG claiming the limit",
       jpeg_claiming(cmyk_jpeg_file(64, 64, {255, 0, 0, 255}, true), 10000, 10000),
       kDamagedPicture},
      {"PNG claiming 20000 × 20000", png_claiming(20000, 20000), kTooLargePicture},
      // libpng itself refuses a side above a million pixels, before its size is known to us.
      {"PNG claiming 2147483647 × 2147483647", png_claiming(0x7FFFFFFF, 0x7FFFFFFF),
       kDamagedPicture},
      {"PNG claiming the limit with five bytes of data", png_claiming(10000, 10000),
       kDamagedPicture},
      {"PNG bomb of 12 KB at the limit", bilevel_png_file(10000, 10000), "120×120"},
      {"PNG bomb one row beyond the limit", bilevel_png_file(10000, 10001), kTooLargePicture},
      {"GIF screen at the limit", gif_screen(10000, 10000), "120×120"},
      {"GIF screen one column beyond", gif_screen(10001, 10000), kTooLargePicture},
      {"GIF of 5000 frames", many_frames, "8×8"},
      // Only one side is above the box: it is scaled all the same.
      {"PNG of one row of 300 pixels", png_file(300, 1, std::vector<unsigned char>(1200, 90)),
       "120×1"},
      {"WebP claiming the limit", webp_claiming(10000, 10000), kDamagedPicture},
      {"lossless WebP bomb at the limit", uniform_lossless_webp(10000, 10000), "120×120"},
      {"lossless WebP bomb one row beyond", uniform_lossless_webp(10000, 10001), kTooLargePicture},
      {"WebP claiming one row more", webp_claiming(10000, 10001), kTooLargePicture},
      {"animated WebP on a canvas at the limit", animated_webp_on_canvas(10000, 10000, pixel),
       "120×120"},
      {"animated WebP on a canvas beyond", animated_webp_on_canvas(10001, 10000, pixel),
       kTooLargePicture},
      {"truncated lossy WebP", lossy.substr(0, lossy.size() / 2), kDamagedPicture},
      {"truncated lossless WebP", lossless.substr(0, lossless.size() / 2), kDamagedPicture},
      {"truncated animated WebP", animated.substr(0, animated.size() - 20), kDamagedPicture},
      {"WebP cut after its header", lossy.substr(0, 30), kDamagedPicture},
      {"Exif IFD outside the segment", with_exif_tiff(jpeg, ifd_outside), "120×90"},
      {"Exif IFD on the TIFF header", with_exif_tiff(jpeg, ifd_on_header), "120×90"},
      {"Exif entries past the segment", with_exif_tiff(jpeg, entries_past_end), "120×90"},
      {"Exif IFD that leads to itself", with_exif_tiff(jpeg, ifd_loop), "120×90"},
      {"Exif segment longer than the file",
       with_segment(jpeg.substr(0, 200), std::string("\xFF\xE1\xFF\xFF", 4) + "Exif"),
       kDamagedPicture},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.touch("borító", c.bytes);
    ChildOutcome outcome = run_limited([&] { return outcome_of(path); }, within_the_memory_limit());
    EXPECT_EQ(outcome.end, ChildEnd::kReturned) << outcome;
    EXPECT_EQ(outcome.message, c.outcome);
    RecordProperty(c.name, std::to_string(outcome.peak_rss_kib) + " KiB");
  }
}

// Loading `path` on a thread, given `seconds` to end. A loader blocked in opening a named pipe
// is set free by a writer that opens and closes the pipe, so that the test ends either way.
std::string outcome_within(const std::string& path, int seconds, const std::string& fifo = "") {
  auto loading = std::async(std::launch::async, [&] { return outcome_of(path); });
  if (loading.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready) {
    return loading.get();
  }
  if (!fifo.empty()) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  loading.wait();
  return "still waiting after " + std::to_string(seconds) + " s";
}

TEST(HostilePictures, WhatIsNoFileIsRefusedWithoutWaitingForIt) {
  TempDir dir;
  std::string fifo = dir.file("cső.jpg");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, dir.file("link to cső.png"));
  fs::create_symlink("/dev/zero", dir.file("nullák.gif"));
  fs::create_symlink("/dev/urandom", dir.file("zaj.webp"));
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"a named pipe", fifo},
      {"a link to the pipe", dir.file("link to cső.png")},
      {"a link to /dev/zero", dir.file("nullák.gif")},
      {"a link to /dev/urandom", dir.file("zaj.webp")},
      {"a terminal", "/dev/tty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outcome_within(c.path, 10, fifo), kUnreadablePicture);
  }
  // A device node of its own, as only root can make one.
  std::string device = dir.file("eszköz.jpg");
  if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0) {  // as /dev/zero
    EXPECT_EQ(outcome_within(device, 10), kUnreadablePicture);
  }
}

// The size read is bounded by the limit, whatever the size was when the file was opened.
TEST(HostilePictures, AFileOfTheSizeLimitIsReadAndOneByteMoreIsNot) {
  TempDir dir;
  std::string at_limit = dir.touch("at.png", kPngSignature);
  std::string beyond = dir.touch("beyond.png", kPngSignature);
  // Sparse: a quarter of a gigabyte that takes no disk.
  fs::resize_file(at_limit, kMaxPictureFileBytes);
  fs::resize_file(beyond, kMaxPictureFileBytes + 1);
  EXPECT_EQ(outcome_of(at_limit), kDamagedPicture);
  EXPECT_EQ(outcome_of(beyond), kTooLargePicture);
}

// A cover rewritten while the page or the window reads it, as a scanner or a sync program might:
// every reading gives one of the two pictures, a damaged one or an empty one, never a crash.
TEST(HostilePictures, AFileThatChangesWhileItIsReadGivesAPictureOrAReason) {
  TempDir dir;
  std::string path = dir.file("borító.png");
  std::string wide = png_file(300, 100, rgba_of(300, 100, [](int, int) {
                                return Rgba{200, 20, 30, 255};
                              }));
  std::string tall = jpeg_file(picture_of(100, 300, [](int, int) { return Colour{20, 40, 200}; }));
  write_file(path, wide);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    for (size_t round = 0; !done; ++round) {
      const std::string& bytes = round % 2 ? tall : wide;
      // Emptied, then written in pieces: a reader meets every length between.
      if (::ftruncate(fd, 0) != 0) break;
      for (size_t at = 0; at < bytes.size(); at += 512) {
        size_t count = std::min<size_t>(512, bytes.size() - at);
        if (::pwrite(fd, bytes.data() + at, count, static_cast<off_t>(at)) < 0) break;
      }
    }
    ::close(fd);
  });
  std::set<std::string> outcomes;
  for (int i = 0; i < 300; ++i) outcomes.insert(outcome_of(path));
  done = true;
  writer.join();
  const std::set<std::string> allowed = {"120×40", "40×120", kDamagedPicture,
                                         kUnknownPictureFormat};
  for (const std::string& outcome : outcomes) {
    EXPECT_TRUE(allowed.count(outcome)) << outcome;
  }
}

}  // namespace
