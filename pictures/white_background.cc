#include "pictures/white_background.h"

#include <cstddef>
#include <utility>

Picture over_white(std::vector<unsigned char> rgba, int width, int height) {
  size_t pixels = size_t(width) * height;
  // Pixel i is written at 3i, never past where pixel i + 1 is still to be read (4i + 4).
  for (size_t i = 0; i < pixels; ++i) {
    unsigned alpha = rgba[4 * i + 3];
    for (size_t c = 0; c < 3; ++c) {
      rgba[3 * i + c] =
          static_cast<unsigned char>((rgba[4 * i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
  }
  rgba.resize(pixels * 3);
  return Picture{width, height, std::move(rgba)};
}
