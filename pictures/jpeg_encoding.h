#ifndef PELKOR_PICTURES_JPEG_ENCODING_H_
#define PELKOR_PICTURES_JPEG_ENCODING_H_

#include <string>

#include "pictures/picture.h"

// The bytes of a baseline JPEG file of `picture` at `quality` (1 to 100), with 4:2:0 chroma, as
// small as a thumbnail can be. The picture must not be empty.
std::string encode_jpeg(const Picture& picture, int quality);

#endif  // PELKOR_PICTURES_JPEG_ENCODING_H_
