/*
 * Builds pixel buffers from a callback and turns them into the bytes of JPEG, PNG, GIF and WebP
 * files, returned as strings. Two routes lead there: library encoders, whose reported failure
 * becomes a std::runtime_error after their buffers are released, and hand assembly of segments and
 * chunks for layouts that need exact control. The hand-made parts build on one another: the PNG
 * chunk writer serves the bilevel PNG, and a lossless WebP can be rewrapped as a frame on a canvas
 * of another size. Pixels run row by row from the top, without padding between rows, and callers
 * must supply buffers that match the given width and height.
 */
#include "testing/picture_files.h"

#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>

#include "pictures/jpeg_encoding.h"

// Calls `colour` once a pixel, left to right within a row, so a callback with state sees that
// order. Pixel (x, y) starts at byte (y * width + x) * 3: with width 3, pixel (1, 2) starts at 21.
Picture picture_of(int width, int height,
                   const std::function<std::array<unsigned char, 3>(int x, int y)>& colour) {
  Picture picture{width, height, {}};
  // The cast comes first so that the whole product is computed in size_t; an int product could
  // overflow for a large picture.
  picture.rgb.reserve(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (unsigned char c : colour(x, y)) picture.rgb.push_back(c);
    }
  }
  return picture;
}

std::vector<unsigned char> rgba_of(int width, int height,
                                   const std::function<Rgba(int x, int y)>& colour) {
  std::vector<unsigned char> out;
  out.reserve(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (unsigned char c : colour(x, y)) out.push_back(c);
    }
  }
  return out;
}

std::string jpeg_file(const Picture& picture, int quality, bool progressive) {
  // The baseline form goes through the pictures layer's own encoder; the TurboJPEG calls below
  // serve the progressive form alone.
  if (!progressive) return encode_jpeg(picture, quality);
  tjhandle handle = tjInitCompress();
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The null buffer makes TurboJPEG allocate the output, and the pitch of 0 means rows without
  // padding.
  int result = tjCompress2(handle, picture.rgb.data(), picture.width, 0, picture.height, TJPF_RGB,
                           &buffer, &size, TJSAMP_420, quality, TJFLAG_PROGRESSIVE);
  // Copied before tjFree releases the buffer; after a failure the length is 0, so nothing is read
  // from it. The throw waits until both the buffer and the handle are released.
  std::string out(reinterpret_cast<const char*>(buffer), result == 0 ? size : 0);
  tjFree(buffer);
  tjDestroy(handle);
  if (result != 0) throw std::runtime_error("jpeg_file failed");
  return out;
}

std::string exif_orientation_segment(int orientation, bool little_endian) {
  // The byte order mark, the number 42 and the offset 8, which puts IFD0 right after this header.
  // The lengths are given because the literals hold zero bytes, at which a plain C string would
  // end.
  std::string tiff =
      little_endian ? std::string("II\x2A\0\x08\0\0\0", 8) : std::string("MM\0\x2A\0\0\0\x08", 8);
  // Twelve bytes: tag 0x0112, type 3 (a 16-bit number), count 1, and a four-byte value field. The
  // number sits at the start of that field, so the little-endian form is followed by three zeros,
  // while the big-endian one has a zero before it and two after.
  std::string entry =
      little_endian
          ? std::string("\x12\x01\x03\0\x01\0\0\0", 8) + char(orientation) + std::string(3, '\0')
          : std::string("\x01\x12\0\x03\0\0\0\x01\0", 9) + char(orientation) + std::string(2, '\0');
  std::string count = little_endian ? std::string("\x01\0", 2) : std::string("\0\x01", 2);
  // The last four zeros are the offset of the next IFD, meaning there is none.
  std::string body = std::string("Exif\0\0", 6) + tiff + count + entry + std::string(4, '\0');
  // A JPEG segment's length counts its own two bytes but not the marker. The body is 6 + 8 + 2 +
  // 12 + 4 = 32 bytes, so 34 is written, high byte first in either Exif byte order.
  size_t length = body.size() + 2;
  return std::string("\xFF\xE1") + char(length >> 8) + char(length & 255) + body;
}

std::string with_segment(const std::string& jpeg, const std::string& segment) {
  // The start marker is two bytes long. Input shorter than that makes the second substr throw
  // std::out_of_range.
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

std::string cmyk_jpeg_file(int width, int height, std::array<unsigned char, 4> inverted_cmyk,
                           bool progressive) {
  std::vector<unsigned char> pixels;
  // One colour fills the picture; the four bytes go to the encoder as they are, already inverted.
  for (int i = 0; i < width * height; ++i)
    pixels.insert(pixels.end(), inverted_cmyk.begin(), inverted_cmyk.end());
  tjhandle handle = tjInitCompress();
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  int result = tjCompress2(handle, pixels.data(), width, 0, height, TJPF_CMYK, &buffer, &size,
                           TJSAMP_444, 95, progressive ? TJFLAG_PROGRESSIVE : 0);
  std::string out(reinterpret_cast<const char*>(buffer), result == 0 ? size : 0);
  tjFree(buffer);
  tjDestroy(handle);
  if (result != 0) throw std::runtime_error("cmyk_jpeg_file failed");
  return out;
}

std::string png_file(int width, int height, const std::vector<unsigned char>& rgba) {
  png_image image;
  // libpng requires the structure's opaque pointer to be null before the first call, and the zeros
  // also clear the flags.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // A macro that takes the structure itself, not its address. It runs the encoder without an
  // output buffer to learn the size, so the picture is encoded twice.
  if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("png_file failed");
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("png_file failed");
  }
  out.resize(size);
  return out;
}

std::string palette_png_file(int width, int height, const std::vector<Rgba>& palette,
                             const std::vector<unsigned char>& indexes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA_COLORMAP;
  // `indexes` holds one byte a pixel, each below this count. The palette passes as plain bytes
  // because its entries are four-byte arrays lying side by side.
  image.colormap_entries = static_cast<png_uint_32>(palette.size());
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, indexes.data(), 0, palette.data())) {
    throw std::runtime_error("palette_png_file failed");
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, indexes.data(), 0,
                                 palette.data())) {
    throw std::runtime_error("palette_png_file failed");
  }
  out.resize(size);
  return out;
}

namespace {

std::string big_endian32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// Gives the lowest `bytes` bytes of `v`, lowest first: little_endian(10, 4) is 0A 00 00 00. Higher
// bytes are dropped, so a three-byte field holds values below 2^24.
std::string little_endian(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
  return out;
}

}  // namespace

std::string bilevel_png_file(std::uint32_t width, std::uint32_t height) {
  std::string rows;
  // The width rounds up to whole bytes: 9 pixels take 2 bytes, so the row has 3; 10000 pixels take
  // 1250, so it has 1251.
  std::string row(1 + (width + 7) / 8, '\0');  // filter type 0, then the bits
  rows.reserve(row.size() * height);
  for (std::uint32_t y = 0; y < height; ++y) rows += row;
  // The worst-case size goes in as the buffer's capacity, and compress2 replaces it with the
  // length really written, to which the string is then cut.
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::string deflated(size, '\0');
  compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
            reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()), 9);
  deflated.resize(size);
  // The five bytes that end IHDR are bit depth 1, colour type 0 (greyscale), then compression,
  // filter and interlace methods 0. In one-bit greyscale a 0 bit is black.
  return "\x89PNG\r\n\x1A\n" +
         png_chunk("IHDR", big_endian32(width) + big_endian32(height) +
                               std::string("\x01\x00\x00\x00\x00", 5)) +
         png_chunk("IDAT", deflated) + png_chunk("IEND", "");
}

// The length counts the data alone, while the CRC covers type and data, hence the skip of four
// bytes. `type` must be four characters. An empty IEND gives 12 bytes: a zero length, the type and
// the CRC.
std::string png_chunk(const std::string& type, const std::string& data) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += static_cast<char>((data.size() >> shift) & 255);
  }
  out += type + data;
  uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(out.data() + 4), static_cast<uInt>(out.size() - 4));
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((crc >> shift) & 255);
  return out;
}

namespace {

// giflib's output callback. UserData is the string passed to EGifOpen, which must stay in place
// until the file is closed; returning less than `count` would count as a write error.
int append_to_string(GifFileType* gif, const GifByteType* bytes, int count) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), count);
  return count;
}

// The screen of a GIF89a with a global palette of 256 colours, the first from `palette`.
bool put_gif_screen(GifFileType* gif, int width, int height,
                    const std::vector<std::array<unsigned char, 3>>& palette) {
  // giflib wants a power of two as the colour count, so the map has 256 entries: those past the
  // end of `palette` stay black, and palette colours beyond 256 are ignored.
  std::vector<GifColorType> colours(256);
  for (size_t i = 0; i < palette.size() && i < colours.size(); ++i) {
    colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  // Must come before the screen descriptor, since that call writes the version header.
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  return ok;
}

}  // namespace

std::string gif_file(int width, int height,
                     const std::vector<std::array<unsigned char, 3>>& palette,
                     const std::vector<unsigned char>& indexes, int transparent, bool interlaced) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append_to_string, &error);
  if (!gif) throw std::runtime_error("gif_file failed");
  bool ok = put_gif_screen(gif, width, height, palette);
  if (ok && transparent >= 0) {
    // The control block applies to the image that follows it, so it is written before the image
    // descriptor.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparent};
    GifByteType extension[4];
    size_t length = EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
         GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr) == GIF_OK;
  std::vector<int> rows;
  if (interlaced) {
    // giflib writes lines in the order given, so the interlaced order is made here. With height 10
    // the rows go 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
    }
  } else {
    for (int y = 0; y < height; ++y) rows.push_back(y);
  }
  std::vector<GifPixelType> line(width);
  for (int y : rows) {
    if (!ok) break;
    // EGifPutLine takes a writable line and may mask its values, so each row is copied out of the
    // const input.
    std::memcpy(line.data(), indexes.data() + size_t(y) * width, width);
    ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
  }
  // The close stands before `&& ok` so that it runs after an earlier failure too and frees the
  // GIF. It also writes the trailer, so `out` is complete only from here on.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  if (!ok) throw std::runtime_error("gif_file failed");
  return out;
}

std::string animated_gif_file(int width, int height,
                              const std::vector<std::array<unsigned char, 3>>& palette,
                              const std::vector<std::vector<unsigned char>>& frames) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append_to_string, &error);
  if (!gif) throw std::runtime_error("animated_gif_file failed");
  bool ok = put_gif_screen(gif, width, height, palette);
  for (const std::vector<unsigned char>& indexes : frames) {
    // The delay of 1 counts hundredths of a second. Each frame needs a control block of its own,
    // and no loop extension is written.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 1, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    size_t length = EGifGCBToExtension(&control, extension);
    ok = ok &&
         EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
             GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(width);
    for (int y = 0; ok && y < height; ++y) {
      std::memcpy(line.data(), indexes.data() + size_t(y) * width, width);
      ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
  }
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  if (!ok) throw std::runtime_error("animated_gif_file failed");
  return out;
}

std::string webp_file(int width, int height, const std::vector<unsigned char>& rgba) {
  uint8_t* buffer = nullptr;
  // The library's lossless default leaves "exact" off, so colours under fully transparent pixels
  // may change; other pixels come back unchanged. A size of 0 signals failure.
  size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &buffer);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  WebPFree(buffer);
  if (size == 0) throw std::runtime_error("webp_file failed");
  return out;
}

std::string lossy_webp_file(int width, int height, const std::vector<unsigned char>& rgba) {
  uint8_t* buffer = nullptr;
  // At quality 80 decoded colours are only close to the input, so comparisons need a tolerance.
  size_t size = WebPEncodeRGBA(rgba.data(), width, height, width * 4, 80, &buffer);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  WebPFree(buffer);
  if (size == 0) throw std::runtime_error("lossy_webp_file failed");
  return out;
}

std::string animated_webp_on_canvas(std::uint32_t canvas_width, std::uint32_t canvas_height,
                                    const std::string& frame, std::uint32_t frame_width,
                                    std::uint32_t frame_height, std::uint32_t x, std::uint32_t y) {
  // Skips "RIFF", the file size and "WEBP", 12 bytes in all, and keeps the chunk with its header,
  // as an ANMF chunk expects it.
  std::string bitstream = frame.substr(12);  // "VP8L", its size, its bitstream
  // The format stores offsets halved and sizes less one: x = 6 is written as 3, a width of 1 as 0.
  // The 0x64 is a duration of 100 ms in three bytes, followed by a zero flags byte.
  std::string anmf = little_endian(x / 2, 3) + little_endian(y / 2, 3) +
                     little_endian(frame_width - 1, 3) + little_endian(frame_height - 1, 3) +
                     std::string("\x64\0\0\0", 4) + bitstream;
  // The flags 0x12 announce animation and alpha. VP8X counts 10 bytes: four of flags and reserved
  // bits, then two three-byte canvas sizes. ANIM counts 6: a background colour and a loop count,
  // where 0 repeats forever.
  std::string chunks = "VP8X" + little_endian(10, 4) + std::string("\x12\0\0\0", 4) +
                       little_endian(canvas_width - 1, 3) + little_endian(canvas_height - 1, 3) +
                       "ANIM" + little_endian(6, 4) + std::string(6, '\0') + "ANMF" +
                       little_endian(static_cast<std::uint32_t>(anmf.size()), 4) + anmf;
  if (chunks.size() % 2) chunks += '\0';
  // The RIFF size leaves out its own eight-byte header but includes the four bytes of "WEBP".
  return "RIFF" + little_endian(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WEBP" +
         chunks;
}

std::string animated_webp_file(int width, int height,
                               const std::vector<std::vector<unsigned char>>& frames) {
  WebPAnimEncoderOptions options;
  WebPConfig config;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) {
    throw std::runtime_error("animated_webp_file failed");
  }
  config.lossless = 1;
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
  bool ok = encoder != nullptr;
  int timestamp = 0;
  for (const std::vector<unsigned char>& rgba : frames) {
    WebPPicture frame;
    if (!ok || !WebPPictureInit(&frame)) break;
    // Set before the import so that the pixels are stored as ARGB, which lossless coding works on,
    // instead of being converted to YUV.
    frame.use_argb = 1;
    frame.width = width;
    frame.height = height;
    ok = WebPPictureImportRGBA(&frame, rgba.data(), width * 4) &&
         WebPAnimEncoderAdd(encoder, &frame, timestamp, &config);
    WebPPictureFree(&frame);
    timestamp += 100;
  }
  WebPData data;
  // Emptied first so that the clear below is valid even when assembly never ran.
  WebPDataInit(&data);
  // Timestamps say when a frame starts, so the null frame marks where the last one ends: three
  // frames start at 0, 100 and 200 ms, and the closing call passes 300.
  ok = ok && WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr) &&
       WebPAnimEncoderAssemble(encoder, &data);
  // The bytes belong to `data`, so they are copied before it is cleared.
  std::string out(reinterpret_cast<const char*>(data.bytes), ok ? data.size : 0);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(encoder);
  if (!ok) throw std::runtime_error("animated_webp_file failed");
  return out;
}
