#ifndef PELKOR_PICTURES_AREA_SCALING_H_
#define PELKOR_PICTURES_AREA_SCALING_H_

#include "pictures/picture.h"

// `picture` scaled down to width × height, each target pixel the exact area-weighted mean of the
// source pixels it covers (a box filter), so that fine detail averages out instead of aliasing as
// picking every n-th pixel would. The target must not be larger than the source on either side.
Picture scale_by_area(const Picture& picture, int width, int height);

#endif  // PELKOR_PICTURES_AREA_SCALING_H_
