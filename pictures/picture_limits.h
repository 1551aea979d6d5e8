#ifndef PELKOR_PICTURES_PICTURE_LIMITS_H_
#define PELKOR_PICTURES_PICTURE_LIMITS_H_

#include <cstdint>

// A cover scanned at 600 dpi is some 30 megapixels; a picture that declares far more is a mistake
// or an attack, and decoding it would take gigabytes.
inline constexpr std::uint64_t kMaxPicturePixels = 100'000'000;
// Files are read whole before decoding.
inline constexpr std::uint64_t kMaxPictureFileBytes = 256ull * 1024 * 1024;
// The memory that loading one picture takes at most beyond its file's bytes: 4 to 8 bytes a
// declared pixel, by format (README.md), for a picture of kMaxPicturePixels.
inline constexpr std::uint64_t kMaxPictureMemory = 1024ull * 1024 * 1024;

// Fails with kDamagedPicture for an empty size and with kTooLargePicture for one above
// kMaxPicturePixels; called with the size a file declares, before anything of that size is
// allocated.
void check_declared_size(std::int64_t width, std::int64_t height);

#endif  // PELKOR_PICTURES_PICTURE_LIMITS_H_
