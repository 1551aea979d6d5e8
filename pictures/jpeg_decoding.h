#ifndef PELKOR_PICTURES_JPEG_DECODING_H_
#define PELKOR_PICTURES_JPEG_DECODING_H_

#include <string_view>

#include "pictures/picture.h"

// The JPEG in `bytes` decoded at the smallest of the scales 1/8, 2/8 … 8/8 whose result still
// covers the size that fits within max_width × max_height, so that a large photograph is decoded
// at a fraction of its cost and the last step down is left to area averaging. Fails with a
// picture failure (picture_failures.h); a truncated file is damaged, not grey at the bottom.
Picture decode_jpeg_for_box(std::string_view bytes, int max_width, int max_height);

#endif  // PELKOR_PICTURES_JPEG_DECODING_H_
