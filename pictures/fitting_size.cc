#include "pictures/fitting_size.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

// round(a * b / c) for positive values, without overflow for int sides.
int scaled_rounded(std::int64_t a, std::int64_t b, std::int64_t c) {
  return static_cast<int>(std::max<std::int64_t>(1, (2 * a * b + c) / (2 * c)));
}

}  // namespace

PictureSize fitting_size(int width, int height, int max_width, int max_height) {
  if (width <= 0 || height <= 0 || max_width <= 0 || max_height <= 0) {
    throw std::invalid_argument("fitting_size: sizes must be positive");
  }
  if (width <= max_width && height <= max_height) return {width, height};
  // The side that hits its limit first decides the scale.
  if (std::int64_t{width} * max_height >= std::int64_t{height} * max_width) {
    return {max_width, std::min(max_height, scaled_rounded(height, max_width, width))};
  }
  return {std::min(max_width, scaled_rounded(width, max_height, height)), max_height};
}
