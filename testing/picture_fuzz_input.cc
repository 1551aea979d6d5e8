#include "testing/picture_fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/failure.h"
#include "pictures/jpeg_thumbnail.h"
#include "pictures/picture_failures.h"
#include "pictures/picture_loading.h"
#include "review/picture_source.h"

namespace {

// The review window's preview box (window/review_window.h, kPreviewSize); the window layer is
// not built with the fuzzers.
constexpr int kPreviewSize = 240;

void require(bool promise, const char* what) {
  if (promise) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

bool known_reason(std::string_view text) {
  for (const char* reason :
       {kUnreadablePicture, kUnknownPictureFormat, kDamagedPicture, kTooLargePicture}) {
    if (text == reason) return true;
  }
  return false;
}

// Each gives the failure's text, or an empty text when the picture was made.

std::string page_thumbnail(const std::string& path) {
  try {
    std::string jpeg = jpeg_thumbnail(path, kThumbnailWidth, kThumbnailHeight, kThumbnailQuality);
    require(jpeg.starts_with("\xFF\xD8\xFF") && jpeg.ends_with("\xFF\xD9"),
            "a thumbnail is a JPEG");
    return "";
  } catch (const Failure& failure) {
    require(known_reason(failure.what()), "a failure gives one of the picture failures");
    return failure.what();
  }
}

std::string window_preview(const std::string& path) {
  try {
    Picture picture = load_picture_fitting(path, kPreviewSize, kPreviewSize);
    require(picture.width > 0 && picture.height > 0, "a picture is not empty");
    require(picture.width <= kPreviewSize && picture.height <= kPreviewSize,
            "a picture fits its box");
    require(picture.rgb.size() == size_t(picture.width) * picture.height * 3,
            "a picture holds three bytes a pixel");
    return "";
  } catch (const Failure& failure) {
    require(known_reason(failure.what()), "a failure gives one of the picture failures");
    return failure.what();
  }
}

}  // namespace

std::string exercise_picture(const std::string& path) {
  std::string page = page_thumbnail(path);
  // The box differs, the file does not: the page and the window must tell the same.
  require(window_preview(path) == page, "the page and the window tell the same of one file");
  return page.empty() ? "kép" : page;
}
