#ifndef PELKOR_PICTURES_PICTURE_H_
#define PELKOR_PICTURES_PICTURE_H_

#include <vector>

// A decoded picture: 8-bit RGB, rows top to bottom, three bytes a pixel, no padding.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

#endif  // PELKOR_PICTURES_PICTURE_H_
