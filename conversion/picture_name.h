#ifndef PELKOR_CONVERSION_PICTURE_NAME_H_
#define PELKOR_CONVERSION_PICTURE_NAME_H_

#include <string_view>

// Whether a folder entry's name is a picture's, as far as the name tells: it does not begin with a
// full stop (hidden entries, and the "._" companions macOS leaves beside every file, are never
// covers), and its extension, split as the cleaning splits it and compared without regard to case,
// is one of .jpg .jpeg .jpe .jfif .png .apng .gif .webp .avif .bmp .svg .tif .tiff .heic .heif.
bool is_picture_name(std::string_view name);

#endif  // PELKOR_CONVERSION_PICTURE_NAME_H_
