#include "pictures/white_background.h"

#include <cstddef>

Picture over_white(const unsigned char* rgba, int width, int height) {
  size_t pixels = size_t(width) * height;
  Picture picture{width, height, std::vector<unsigned char>(pixels * 3)};
  for (size_t i = 0; i < pixels; ++i) {
    unsigned alpha = rgba[4 * i + 3];
    for (int c = 0; c < 3; ++c) {
      picture.rgb[3 * i + c] =
          static_cast<unsigned char>((rgba[4 * i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
  }
  return picture;
}
