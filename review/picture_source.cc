/*
 * Turns a picture file into the src of an img element: the thumbnail's JPEG bytes go through
 * base64 into a data: URI, and when making it throws, a relative link and the reason take its
 * place. Telling the MIME type is separate and looks only at the bytes it is given.
 */
#include "review/picture_source.h"

#include <new>

#include "base/failure.h"
#include "pictures/jpeg_thumbnail.h"
#include "pictures/picture_failures.h"
#include "review/relative_url.h"

namespace {

std::string base64(std::string_view bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four letters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                 static_cast<unsigned char>(bytes[i + 1]) << 8 |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left over gives two letters and "==", two give three letters and "=". The byte 'M'
  // (77) becomes "TQ==": 77 >> 2 is 19, its low two bits moved up give 16.
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace

std::string_view picture_mime_type(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return "image/png";
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "image/gif";
  // The size is checked first because substr throws when it starts past the end.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") {
    return "image/webp";
  }
  if (bytes.starts_with("BM")) return "image/bmp";
  return {};
}

PictureSource picture_source(const std::string& path, const std::string& page_folder) {
  try {
    std::string jpeg = jpeg_thumbnail(path, kThumbnailWidth, kThumbnailHeight, kThumbnailQuality);
    return {"data:image/jpeg;base64," + base64(jpeg), {}};
  } catch (const Failure& failure) {
    return {relative_file_url(path, page_folder), failure.what()};
  } catch (const std::bad_alloc&) {
    return {relative_file_url(path, page_folder), kTooLargePicture};
  }
}
