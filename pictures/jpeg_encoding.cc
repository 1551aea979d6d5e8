/*
 * Compresses an RGB picture into JPEG bytes in memory with TurboJPEG. The handle and the output
 * buffer are each held by a unique_ptr, so they are released on return and on every throw.
 */
#include "pictures/jpeg_encoding.h"

#include <turbojpeg.h>

#include <memory>
#include <stdexcept>

namespace {

struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};

struct BufferFreer {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

std::string encode_jpeg(const Picture& picture, int quality) {
  // Keeps the compressor from reading past rgb: 120 × 60 needs exactly 21600 bytes.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() != size_t(picture.width) * picture.height * 3) {
    throw std::invalid_argument("encode_jpeg: not a whole picture");
  }
  std::unique_ptr<void, HandleCloser> handle(tjInitCompress());
  if (!handle) throw std::runtime_error("encode_jpeg: TurboJPEG could not start");
  // Null makes TurboJPEG allocate the output itself, hence tjFree.
  unsigned char* raw = nullptr;
  unsigned long size = 0;
  int result = tjCompress2(handle.get(), picture.rgb.data(), picture.width, 0, picture.height,
                           TJPF_RGB, &raw, &size, TJSAMP_420, quality, 0);
  // Owned before the result is tested, so a failure leaks nothing.
  std::unique_ptr<unsigned char, BufferFreer> buffer(raw);
  if (result != 0)
    throw std::runtime_error(std::string("encode_jpeg: ") + tjGetErrorStr2(handle.get()));
  return std::string(reinterpret_cast<const char*>(buffer.get()), size);
}
