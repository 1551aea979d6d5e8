#ifndef PELKOR_PICTURES_WHITE_BACKGROUND_H_
#define PELKOR_PICTURES_WHITE_BACKGROUND_H_

#include "pictures/picture.h"

// The width × height RGBA pixels at `rgba` (not premultiplied) composed over white, as a page
// shows them.
Picture over_white(const unsigned char* rgba, int width, int height);

#endif  // PELKOR_PICTURES_WHITE_BACKGROUND_H_
