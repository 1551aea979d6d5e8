#ifndef PELKOR_PICTURES_GIF_DECODING_H_
#define PELKOR_PICTURES_GIF_DECODING_H_

#include <string_view>

#include "pictures/picture.h"

// The first frame of the GIF in `bytes` on its logical screen, at full size; transparent pixels
// and whatever the frame does not cover are white. Fails with a picture failure
// (picture_failures.h).
Picture decode_gif(std::string_view bytes);

#endif  // PELKOR_PICTURES_GIF_DECODING_H_
