/*
 * Loads the picture already shrunk to the box, then compresses it in memory.
 */
#include "pictures/jpeg_thumbnail.h"

#include "pictures/jpeg_encoding.h"
#include "pictures/picture_loading.h"

std::string jpeg_thumbnail(const std::string& path, int max_width, int max_height, int quality) {
  return encode_jpeg(load_picture_fitting(path, max_width, max_height), quality);
}
