/*
 * Decodes the first image of a GIF held in memory with giflib. decode_gif opens the library on a
 * Source, which read_from_source hands out piece by piece, and takes the records in file order: a
 * graphics control extension sets the transparent index, and the first image descriptor ends the
 * walk in draw_frame. That reads the frame's lines straight into a white picture, so later frames
 * are not decoded. A giflib error becomes a Failure, and Gif closes the handle on the way out.
 */
#include "pictures/gif_decoding.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/failure.h"
#include "pictures/picture_failures.h"
#include "pictures/picture_limits.h"

namespace {

struct Source {
  std::string_view bytes;
  size_t position = 0;
};

// Gives fewer bytes than wanted near the end and 0 after it: with 10 bytes and position 8, a wish
// for 5 gets 2. position never passes the size, so the subtraction cannot wrap.
int read_from_source(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* source = static_cast<Source*>(gif->UserData);
  size_t count = std::min(size_t(std::max(wanted, 0)), source->bytes.size() - source->position);
  std::memcpy(buffer, source->bytes.data() + source->position, count);
  source->position += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using Gif = std::unique_ptr<GifFileType, GifCloser>;

void check(int result) {
  if (result != GIF_OK) throw Failure(kDamagedPicture);
}

// The rows of an interlaced frame arrive as every 8th from 0, every 8th from 4, every 4th from
// 2, then every 2nd from 1.
std::vector<int> row_order(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(height);
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  // Ten rows come as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9: each row once.
  const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
  }
  return rows;
}

Picture draw_frame(GifFileType* gif, int transparent) {
  const GifImageDesc& frame = gif->Image;
  if (frame.Left < 0 || frame.Top < 0) throw Failure(kDamagedPicture);
  check_declared_size(frame.Width, frame.Height);
  // Some writers give a logical screen smaller than the frame; browsers show the whole frame.
  int width = std::max(gif->SWidth, frame.Left + frame.Width);
  int height = std::max(gif->SHeight, frame.Top + frame.Height);
  // The frame's position counts too: a 1 × 1 frame at Left 9999 needs 10000 columns. This check
  // has to precede the allocation below.
  check_declared_size(width, height);
  // A frame's own colour table takes precedence over the global one.
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colours || !colours->Colors) throw Failure(kDamagedPicture);

  Picture picture{width, height, std::vector<unsigned char>(size_t(width) * height * 3, 255)};
  std::vector<GifPixelType> line(frame.Width);
  for (int y : row_order(frame.Height, frame.Interlace)) {
    check(DGifGetLine(gif, line.data(), frame.Width));
    // y counts within the frame: with width 10, Left 2 and Top 1, its row 0 starts at byte (1 × 10
    // + 2) × 3 = 36.
    unsigned char* row = picture.rgb.data() + (size_t(frame.Top + y) * width + frame.Left) * 3;
    for (int x = 0; x < frame.Width; ++x) {
      int index = line[x];
      // Skipped pixels keep the white fill; an index beyond the table would read past its colours.
      if (index == transparent || index >= colours->ColorCount) continue;
      const GifColorType& colour = colours->Colors[index];
      row[3 * x] = colour.Red;
      row[3 * x + 1] = colour.Green;
      row[3 * x + 2] = colour.Blue;
    }
  }
  return picture;
}

}  // namespace

Picture decode_gif(std::string_view bytes) {
  Source source{bytes};
  int error = 0;
  // gif keeps a pointer to source, which is declared first and so outlives it.
  Gif gif(DGifOpen(&source, read_from_source, &error));
  if (!gif) throw Failure(kDamagedPicture);
  // This value is negative, so no pixel index matches it until a control block names one.
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    check(DGifGetRecordType(gif.get(), &type));
    if (type == IMAGE_DESC_RECORD_TYPE) {
      check(DGifGetImageDesc(gif.get()));
      return draw_frame(gif.get(), transparent);
    }
    // An extension's sub-blocks have to be read up to the null block before the next record type
    // can be asked for.
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      check(DGifGetExtension(gif.get(), &code, &block));
      // block[0] is the length of the data behind it.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) {
        GraphicsControlBlock control;
        check(DGifExtensionToGCB(block[0], block + 1, &control));
        // A later control block before the image replaces this one's index.
        transparent = control.TransparentColor;
      }
      while (block) check(DGifGetExtensionNext(gif.get(), &block));
    } else {
      // The trailer, or anything unknown, before any frame.
      throw Failure(kDamagedPicture);
    }
  }
}
