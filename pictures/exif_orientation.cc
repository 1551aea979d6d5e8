/*
 * Finds the orientation recorded in a JPEG and applies it to decoded pixels, as two separate
 * steps. jpeg_exif_orientation walks the marker segments to the Exif one and hands its TIFF
 * structure to tiff_orientation, which searches the first directory; both read through a Reader
 * and answer 1 for what they cannot follow. oriented builds the upright picture by asking, for
 * each target pixel, which stored pixel belongs there.
 */
#include "pictures/exif_orientation.h"

#include <cstddef>
#include <cstdint>

namespace {

// Every read is checked against the end: the bytes come from any file.
class Reader {
 public:
  Reader(std::string_view bytes, bool little_endian) : bytes_(bytes), little_(little_endian) {}
  bool has(size_t offset, size_t count) const {
    // Compares count with what is left, as offset + count could wrap; the first test keeps the
    // subtraction from going below zero.
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  // Does no check of its own: callers first make sure, with has() or a size test, that the bytes
  // exist.
  unsigned u16(size_t offset) const {
    unsigned a = byte(offset), b = byte(offset + 1);
    return little_ ? a | b << 8 : a << 8 | b;
  }
  std::uint32_t u32(size_t offset) const {
    std::uint32_t a = u16(offset), b = u16(offset + 2);
    return little_ ? a | b << 16 : a << 16 | b;
  }

 private:
  // A plain char of 0x80 or more may be negative and would spread its sign into the higher bits.
  unsigned byte(size_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }
  std::string_view bytes_;
  bool little_;
};

// The orientation in a TIFF structure (the Exif segment after "Exif\0\0"): tag 0x0112 of IFD0.
int tiff_orientation(std::string_view tiff) {
  if (tiff.size() < 8) return 1;
  bool little = tiff.starts_with("II");
  if (!little && !tiff.starts_with("MM")) return 1;
  Reader reader(tiff, little);
  if (reader.u16(2) != 42) return 1;
  size_t ifd = reader.u32(4);
  if (!reader.has(ifd, 2)) return 1;
  unsigned count = reader.u16(ifd);
  for (unsigned i = 0; i < count; ++i) {
    // Entries of 12 bytes follow the two-byte count: with the IFD at 8, entry 2 starts at 8 + 2 +
    // 24 = 34.
    size_t entry = ifd + 2 + size_t(i) * 12;
    if (!reader.has(entry, 12)) return 1;
    if (reader.u16(entry) == 0x0112 && reader.u16(entry + 2) == 3) {  // a SHORT
      // A single SHORT lies in the entry itself, in the first two bytes of the value field,
      // whichever the byte order.
      unsigned value = reader.u16(entry + 8);
      return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
  }
  return 1;
}

}  // namespace

int jpeg_exif_orientation(std::string_view bytes) {
  Reader reader(bytes, false);
  if (!bytes.starts_with("\xFF\xD8")) return 1;
  size_t at = 2;
  // The Exif segment sits among the markers before the first scan.
  while (reader.has(at, 4) && static_cast<unsigned char>(bytes[at]) == 0xFF) {
    unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker == 0xDA || marker == 0xD9) break;
    // The length counts its own two bytes but not the marker: at 2 with length 16, the payload is
    // bytes 6 to 19 and the next marker is at 20.
    size_t length = reader.u16(at + 2);
    if (length < 2 || !reader.has(at + 2, length)) break;
    std::string_view segment = bytes.substr(at + 4, length - 2);
    if (marker == 0xE1 && segment.starts_with(std::string_view("Exif\0\0", 6))) {
      return tiff_orientation(segment.substr(6));
    }
    at += 2 + length;
  }
  return 1;
}

Picture oriented(Picture picture, int orientation) {
  if (orientation < 2 || orientation > 8) return picture;
  const int w = picture.width, h = picture.height;
  const bool turned = orientation >= 5;
  Picture out{turned ? h : w, turned ? w : h, std::vector<unsigned char>(picture.rgb.size())};
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      int sx = x, sy = y;  // the stored pixel shown at (x, y)
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y;
          sy = x;
          break;
        // With 200 × 100 stored, the target (0, 0) takes the stored (0, 99): the bottom left
        // corner comes to the top left, a quarter turn clockwise.
        case 6:
          sx = y;
          sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y;
          sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y;
          sy = x;
          break;
      }
      const unsigned char* from = picture.rgb.data() + (size_t(sy) * w + sx) * 3;
      unsigned char* to = out.rgb.data() + (size_t(y) * out.width + x) * 3;
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  return out;
}
