#ifndef PELKOR_PICTURES_PNG_DECODING_H_
#define PELKOR_PICTURES_PNG_DECODING_H_

#include <string_view>

#include "pictures/picture.h"

// The PNG in `bytes` (of an APNG its default image) at full size, transparency composed over
// white. Fails with a picture failure (picture_failures.h).
Picture decode_png(std::string_view bytes);

#endif  // PELKOR_PICTURES_PNG_DECODING_H_
