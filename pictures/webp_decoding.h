#ifndef PELKOR_PICTURES_WEBP_DECODING_H_
#define PELKOR_PICTURES_WEBP_DECODING_H_

#include <string_view>

#include "pictures/picture.h"

// The WebP in `bytes` (of an animation its first frame) at full size, transparency composed over
// white. Fails with a picture failure (picture_failures.h).
Picture decode_webp(std::string_view bytes);

#endif  // PELKOR_PICTURES_WEBP_DECODING_H_
