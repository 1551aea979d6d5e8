#include "pictures/picture_loading.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "base/failure.h"
#include "pictures/area_scaling.h"
#include "pictures/exif_orientation.h"
#include "pictures/fitting_size.h"
#include "pictures/gif_decoding.h"
#include "pictures/jpeg_decoding.h"
#include "pictures/picture_failures.h"
#include "pictures/picture_format.h"
#include "pictures/picture_limits.h"
#include "pictures/png_decoding.h"
#include "pictures/webp_decoding.h"

namespace {

std::string file_bytes(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw Failure(kUnreadablePicture);
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw Failure(kUnreadablePicture);
  if (size > kMaxPictureFileBytes) throw Failure(kTooLargePicture);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure(kUnreadablePicture);
  std::string bytes;
  bytes.reserve(size);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) throw Failure(kUnreadablePicture);
  if (bytes.size() > kMaxPictureFileBytes) throw Failure(kTooLargePicture);
  return bytes;
}

Picture decode(PictureFormat format, std::string_view bytes, int max_width, int max_height) {
  switch (format) {
    case PictureFormat::kJpeg:
      return decode_jpeg_for_box(bytes, max_width, max_height);
    case PictureFormat::kPng:
      return decode_png(bytes);
    case PictureFormat::kGif:
      return decode_gif(bytes);
    case PictureFormat::kWebp:
      return decode_webp(bytes);
    case PictureFormat::kOther:
      break;
  }
  throw Failure(kUnknownPictureFormat);
}

}  // namespace

Picture load_picture_fitting(const std::string& path, int max_width, int max_height) {
  if (max_width <= 0 || max_height <= 0) {
    throw std::invalid_argument("load_picture_fitting: the box must not be empty");
  }
  std::string bytes = file_bytes(path);
  // A picture to be turned by a quarter is fitted into the box turned likewise, and turned last,
  // when it is small.
  PictureFormat format = picture_format(bytes);
  int orientation = format == PictureFormat::kJpeg ? jpeg_exif_orientation(bytes) : 1;
  if (orientation >= 5) std::swap(max_width, max_height);
  Picture decoded = decode(format, bytes, max_width, max_height);
  PictureSize size = fitting_size(decoded.width, decoded.height, max_width, max_height);
  if (size.width != decoded.width || size.height != decoded.height) {
    decoded = scale_by_area(decoded, size.width, size.height);
  }
  return oriented(decoded, orientation);
}
