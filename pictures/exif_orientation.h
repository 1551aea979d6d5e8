#ifndef PELKOR_PICTURES_EXIF_ORIENTATION_H_
#define PELKOR_PICTURES_EXIF_ORIENTATION_H_

#include <string_view>

#include "pictures/picture.h"

// The Exif orientation (1 to 8) of the JPEG in `bytes`: how the stored picture must be turned or
// mirrored to stand as it was taken. Cameras and phones store covers photographed upright as
// landscape pictures with orientation 6 or 8, and browsers turn them. 1 when the file says
// nothing, or nothing readable.
int jpeg_exif_orientation(std::string_view bytes);

// `picture` turned and mirrored as Exif orientation `orientation` asks; 5 to 8 swap the sides.
Picture oriented(Picture picture, int orientation);

#endif  // PELKOR_PICTURES_EXIF_ORIENTATION_H_
