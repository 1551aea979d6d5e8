#ifndef PELKOR_PICTURES_JPEG_THUMBNAIL_H_
#define PELKOR_PICTURES_JPEG_THUMBNAIL_H_

#include <string>

// The bytes of a JPEG thumbnail of the picture file at `path`: loaded as load_picture_fitting
// does (picture_loading.h) to fit max_width × max_height, then encoded at `quality`. Fails as
// load_picture_fitting does.
std::string jpeg_thumbnail(const std::string& path, int max_width, int max_height, int quality);

#endif  // PELKOR_PICTURES_JPEG_THUMBNAIL_H_
