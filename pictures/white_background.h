#ifndef PELKOR_PICTURES_WHITE_BACKGROUND_H_
#define PELKOR_PICTURES_WHITE_BACKGROUND_H_

#include <vector>

#include "pictures/picture.h"

// The width × height RGBA pixels `rgba` (not premultiplied) composed over white, as a page shows
// them. Done in place, so that a large picture is not held twice.
Picture over_white(std::vector<unsigned char> rgba, int width, int height);

#endif  // PELKOR_PICTURES_WHITE_BACKGROUND_H_
