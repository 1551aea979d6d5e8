#ifndef PELKOR_TESTING_PICTURE_FILES_H_
#define PELKOR_TESTING_PICTURE_FILES_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pictures/picture.h"

// Pictures made in memory for the tests of what decodes and shows them, and the bytes of files
// holding them, written with the same libraries the product reads them with.

using Rgba = std::array<unsigned char, 4>;

// A width × height picture whose pixel (x, y) is colour(x, y).
Picture picture_of(int width, int height,
                   const std::function<std::array<unsigned char, 3>(int x, int y)>& colour);
// RGBA pixels, rows top to bottom, for the formats with transparency.
std::vector<unsigned char> rgba_of(int width, int height,
                                   const std::function<Rgba(int x, int y)>& colour);

std::string jpeg_file(const Picture& picture, int quality = 95, bool progressive = false);
// A camera's Exif segment (APP1, marker included): IFD0 with one entry, the orientation, in
// either byte order.
std::string exif_orientation_segment(int orientation, bool little_endian);
// The JPEG `jpeg` with `segment` (marker included) put right after its start marker.
std::string with_segment(const std::string& jpeg, const std::string& segment);
// A JPEG stored as CMYK, each channel inverted as Adobe writes it (255 = no ink).
std::string cmyk_jpeg_file(int width, int height, std::array<unsigned char, 4> inverted_cmyk,
                           bool progressive = false);
std::string png_file(int width, int height, const std::vector<unsigned char>& rgba);
// A PNG of palette indexes, the palette with transparency.
std::string palette_png_file(int width, int height, const std::vector<Rgba>& palette,
                             const std::vector<unsigned char>& indexes);
// A black and white PNG, one bit a pixel, all black: 10000 × 10000 pixels in some 12 KB.
std::string bilevel_png_file(std::uint32_t width, std::uint32_t height);
// One chunk of a PNG, its length before and its CRC after, for files made by hand.
std::string png_chunk(const std::string& type, const std::string& data);
// A GIF of one frame covering the whole screen; `transparent` is a palette index or -1.
std::string gif_file(int width, int height,
                     const std::vector<std::array<unsigned char, 3>>& palette,
                     const std::vector<unsigned char>& indexes, int transparent = -1,
                     bool interlaced = false);
// An animated GIF (version 89a), each frame the whole screen's indexes, shown 10 ms.
std::string animated_gif_file(int width, int height,
                              const std::vector<std::array<unsigned char, 3>>& palette,
                              const std::vector<std::vector<unsigned char>>& frames);
// A lossless WebP.
std::string webp_file(int width, int height, const std::vector<unsigned char>& rgba);
// A lossy WebP (VP8, with an alpha chunk when a pixel is not opaque).
std::string lossy_webp_file(int width, int height, const std::vector<unsigned char>& rgba);
// An animation on a canvas_width × canvas_height canvas whose one frame is the lossless WebP
// `frame` (webp_file) of frame_width × frame_height, at (x, y), which must be even.
std::string animated_webp_on_canvas(std::uint32_t canvas_width, std::uint32_t canvas_height,
                                    const std::string& frame, std::uint32_t frame_width = 1,
                                    std::uint32_t frame_height = 1, std::uint32_t x = 0,
                                    std::uint32_t y = 0);
// An animated lossless WebP of the given frames, each width × height RGBA.
std::string animated_webp_file(int width, int height,
                               const std::vector<std::vector<unsigned char>>& frames);

#endif  // PELKOR_TESTING_PICTURE_FILES_H_
