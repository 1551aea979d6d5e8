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

struct DemuxerDeleter {
  void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};

struct FrameIterator {
  WebPIterator frame{};
  ~FrameIterator() { WebPDemuxReleaseIterator(&frame); }
};

// An animation's first frame on its transparent canvas, as a browser shows it before it starts.
// The frame is decoded straight into the canvas: the first frame is blended over nothing, so that
// this is what libwebp's animation decoder gives, without the two more canvases it keeps.
Picture first_frame(std::string_view bytes) {
  WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  std::unique_ptr<WebPDemuxer, DemuxerDeleter> demuxer(WebPDemux(&data));
  if (!demuxer) throw Failure(kDamagedPicture);
  const std::uint32_t width = WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH);
  const std::uint32_t height = WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT);
  check_declared_size(width, height);
  FrameIterator iterator;
  const WebPIterator& frame = iterator.frame;
  if (!WebPDemuxGetFrame(demuxer.get(), 1, &iterator.frame) || frame.x_offset < 0 ||
      frame.y_offset < 0 || frame.width <= 0 || frame.height <= 0 ||
      std::uint64_t(frame.x_offset) + frame.width > width ||
      std::uint64_t(frame.y_offset) + frame.height > height) {
    throw Failure(kDamagedPicture);
  }
  const size_t stride = size_t(width) * 4;
  std::vector<unsigned char> canvas(stride * height, 0);
  const size_t offset = size_t(frame.y_offset) * stride + size_t(frame.x_offset) * 4;
  if (!WebPDecodeRGBAInto(frame.fragment.bytes, frame.fragment.size, canvas.data() + offset,
                          canvas.size() - offset, static_cast<int>(stride))) {
    throw Failure(kDamagedPicture);
  }
  return over_white(std::move(canvas), static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

Picture decode_webp(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, bytes.size(), &features) != VP8_STATUS_OK) {
    throw Failure(kDamagedPicture);
  }
  // For an animation these are the canvas's.
  check_declared_size(features.width, features.height);
  if (features.has_animation) return first_frame(bytes);
  std::vector<unsigned char> rgba(size_t(features.width) * features.height * 4);
  if (!WebPDecodeRGBAInto(data, bytes.size(), rgba.data(), rgba.size(), features.width * 4)) {
    throw Failure(kDamagedPicture);
  }
  return over_white(std::move(rgba), features.width, features.height);
}
