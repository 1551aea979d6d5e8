#include "pictures/png_decoding.h"

#include <png.h>

#include <cstring>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "pictures/picture_failures.h"
#include "pictures/picture_limits.h"
#include "pictures/white_background.h"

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
  // Composed here rather than by libpng, which would compose in linear light: browsers compose
  // the sRGB values, and the thumbnail should look like the picture on the page.
  png.image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(png.image));
  if (!png_image_finish_read(&png.image, nullptr, rgba.data(), 0, nullptr)) {
    throw Failure(kDamagedPicture);
  }
  return over_white(std::move(rgba), static_cast<int>(png.image.width),
                    static_cast<int>(png.image.height));
}
