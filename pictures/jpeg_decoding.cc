#include "pictures/jpeg_decoding.h"

#include <turbojpeg.h>

#include <memory>

#include "base/failure.h"
#include "pictures/fitting_size.h"
#include "pictures/picture_failures.h"
#include "pictures/picture_limits.h"

namespace {

struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

int scaled(int side, int eighths) {
  return static_cast<int>((static_cast<long long>(side) * eighths + 7) / 8);
}

// Print covers are often CMYK, stored inverted as Adobe writes them; libjpeg hands them over as
// stored, so each channel is already 255 - ink.
void cmyk_to_rgb(const std::vector<unsigned char>& cmyk, Picture& picture) {
  size_t pixels = size_t(picture.width) * picture.height;
  picture.rgb.resize(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) {
    unsigned k = cmyk[4 * i + 3];
    for (int c = 0; c < 3; ++c) {
      picture.rgb[3 * i + c] = static_cast<unsigned char>((cmyk[4 * i + c] * k + 127) / 255);
    }
  }
}

// The size in the frame header, for a file that libjpeg refuses: it takes no side above 65500
// pixels, which would call a picture too large a damaged one. Marks every segment up to the frame
// header as the Exif reader does, each read checked against the end.
void check_refused_size(std::string_view bytes) {
  size_t at = 2;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  while (at + 4 <= bytes.size() && byte(at) == 0xFF) {
    unsigned marker = byte(at + 1);
    size_t length = size_t(byte(at + 2)) << 8 | byte(at + 3);
    if (marker == 0xDA || length < 2 || length > bytes.size() - at - 2) return;
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                 marker != 0xCC;
    if (frame && length >= 7) {
      check_declared_size(size_t(byte(at + 7)) << 8 | byte(at + 8),
                          size_t(byte(at + 5)) << 8 | byte(at + 6));
      return;
    }
    at += 2 + length;
  }
}

}  // namespace

Picture decode_jpeg_for_box(std::string_view bytes, int max_width, int max_height) {
  Handle handle(tjInitDecompress());
  if (!handle) throw Failure(kDamagedPicture);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), data, bytes.size(), &width, &height, &subsampling,
                          &colorspace) != 0) {
    check_refused_size(bytes);
    throw Failure(kDamagedPicture);
  }
  check_declared_size(width, height);
  PictureSize target = fitting_size(width, height, max_width, max_height);
  int eighths = 1;
  while (eighths < 8 &&
         (scaled(width, eighths) < target.width || scaled(height, eighths) < target.height)) {
    ++eighths;
  }
  Picture picture{scaled(width, eighths), scaled(height, eighths), {}};
  bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  std::vector<unsigned char> buffer(size_t(picture.width) * picture.height * (cmyk ? 4 : 3));
  // Warnings (a truncated file, corrupt data) stop the decoding instead of leaving grey rows, and
  // a progressive file of absurdly many scans is refused instead of taking minutes.
  if (tjDecompress2(handle.get(), data, bytes.size(), buffer.data(), picture.width, 0,
                    picture.height, cmyk ? TJPF_CMYK : TJPF_RGB,
                    TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
    throw Failure(kDamagedPicture);
  }
  if (cmyk) {
    cmyk_to_rgb(buffer, picture);
  } else {
    picture.rgb = std::move(buffer);
  }
  return picture;
}
