#ifndef PELKOR_PICTURES_PICTURE_LOADING_H_
#define PELKOR_PICTURES_PICTURE_LOADING_H_

#include <string>

#include "pictures/picture.h"

// Decodes the picture file at `path` (JPEG, PNG, GIF (first frame), WebP; by content, not by name)
// scaled down, never up, to fit within max_width × max_height keeping its aspect ratio, with area
// averaging so it is sharp and not aliased. Transparent pixels are composed over white; a JPEG is
// turned as its Exif orientation says, as browsers do. Fails with a Failure whose text is a short
// Hungarian reason (picture_failures.h): unreadable file (also anything that is not a regular
// file, refused without waiting for it), unknown format, damaged picture, too large; within the
// limits of picture_limits.h.
Picture load_picture_fitting(const std::string& path, int max_width, int max_height);

#endif  // PELKOR_PICTURES_PICTURE_LOADING_H_
