#include "pictures/picture_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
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

struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

// The file is opened before it is looked at, and without waiting: a named pipe or a device
// given a picture's name, or put in a picture's place after a check, would otherwise hold the
// program until something writes to it. What is read is bounded by the limit, not by the size
// the file had when it was opened, since it may grow while it is read.
std::string file_bytes(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw Failure(kUnreadablePicture);
  FileCloser closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw Failure(kUnreadablePicture);
  if (std::uint64_t(st.st_size) > kMaxPictureFileBytes) throw Failure(kTooLargePicture);
  std::string bytes(size_t(st.st_size), '\0');
  size_t length = 0;
  for (;;) {
    if (length == bytes.size()) {
      if (bytes.size() > kMaxPictureFileBytes) throw Failure(kTooLargePicture);
      // One byte beyond the limit is enough to tell a file that grew too large.
      bytes.resize(std::min<size_t>(std::max<size_t>(2 * length, 4096), kMaxPictureFileBytes + 1));
    }
    ssize_t count = ::read(fd, bytes.data() + length, bytes.size() - length);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw Failure(kUnreadablePicture);
    if (count == 0) break;
    length += size_t(count);
  }
  bytes.resize(length);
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
