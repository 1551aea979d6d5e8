#ifndef PELKOR_PICTURES_FITTING_SIZE_H_
#define PELKOR_PICTURES_FITTING_SIZE_H_

struct PictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The size of a width × height picture scaled down, never up, to fit within max_width ×
// max_height with its aspect ratio kept as closely as whole pixels allow, at least one pixel a
// side. Every argument must be positive.
PictureSize fitting_size(int width, int height, int max_width, int max_height);

#endif  // PELKOR_PICTURES_FITTING_SIZE_H_
