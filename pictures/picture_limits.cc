#include "pictures/picture_limits.h"

#include "base/failure.h"
#include "pictures/picture_failures.h"

void check_declared_size(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) throw Failure(kDamagedPicture);
  // Each side alone is checked first so that the product cannot overflow.
  if (static_cast<std::uint64_t>(width) > kMaxPicturePixels ||
      static_cast<std::uint64_t>(height) > kMaxPicturePixels ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPicturePixels) {
    throw Failure(kTooLargePicture);
  }
}
