#include "pictures/png_decoding.h"

#include <png.h>

#include <cstring>

#include "base/failure.h"
#include "pictures/picture_failures.h"
#include "pictures/picture_limits.h"

namespace {

// libpng's simplified interface keeps its setjmp error handling inside the library; this only
// makes sure that what it allocated is freed on every way out.
struct PngImage {
  png_image image;
  PngImage() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

Picture decode_png(std::string_view bytes) {
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
    throw Failure(kDamagedPicture);
  }
  check_declared_size(png.image.width, png.image.height);
  png.image.format = PNG_FORMAT_RGB;
  Picture picture{static_cast<int>(png.image.width), static_cast<int>(png.image.height), {}};
  picture.rgb.resize(PNG_IMAGE_SIZE(png.image));
  // libpng composes in linear light, as a browser showing the PNG on white would.
  const png_color white = {255, 255, 255};
  if (!png_image_finish_read(&png.image, &white, picture.rgb.data(), 0, nullptr)) {
    throw Failure(kDamagedPicture);
  }
  return picture;
}
