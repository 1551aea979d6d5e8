#include "pictures/webp_decoding.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "pictures/picture_failures.h"
#include "pictures/picture_limits.h"
#include "pictures/white_background.h"

namespace {

struct AnimDecoderDeleter {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

Picture first_frame(std::string_view bytes) {
  WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) throw Failure(kDamagedPicture);
  options.color_mode = MODE_RGBA;
  std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(WebPAnimDecoderNew(&data, &options));
  WebPAnimInfo info;
  uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info) ||
      !WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) {
    throw Failure(kDamagedPicture);
  }
  size_t size = size_t(info.canvas_width) * info.canvas_height * 4;
  return over_white(std::vector<unsigned char>(canvas, canvas + size),
                    static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height));
}

}  // namespace

Picture decode_webp(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, bytes.size(), &features) != VP8_STATUS_OK) {
    throw Failure(kDamagedPicture);
  }
  // For an animation these are the canvas's, which the animation decoder allocates at once.
  check_declared_size(features.width, features.height);
  if (features.has_animation) return first_frame(bytes);
  std::vector<unsigned char> rgba(size_t(features.width) * features.height * 4);
  if (!WebPDecodeRGBAInto(data, bytes.size(), rgba.data(), rgba.size(), features.width * 4)) {
    throw Failure(kDamagedPicture);
  }
  return over_white(std::move(rgba), features.width, features.height);
}
