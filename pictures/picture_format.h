#ifndef PELKOR_PICTURES_PICTURE_FORMAT_H_
#define PELKOR_PICTURES_PICTURE_FORMAT_H_

#include <string_view>

enum class PictureFormat { kJpeg, kPng, kGif, kWebp, kOther };

// The format of a file told from its first bytes, whatever its name says.
PictureFormat picture_format(std::string_view bytes);

#endif  // PELKOR_PICTURES_PICTURE_FORMAT_H_
