// libFuzzer target over the pictures: each input is the content of a cover file, which goes
// through what the HTML page and the review window do with it (testing/picture_fuzz_input.h):
// loaded by its content, turned by its Exif orientation, checked against the limits, composed
// over white, scaled down to the box and encoded as a JPEG thumbnail.

#include <cstddef>
#include <cstdint>
#include <string>

#include "testing/picture_fuzz_input.h"
#include "testing/temp_dir.h"

namespace {

// Read through a file, as the front ends read covers.
struct Place {
  TempDir dir;
  std::string input = dir.file("borító.jpg");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Place place;
  write_file(place.input, std::string(reinterpret_cast<const char*>(data), size));
  exercise_picture(place.input);
  return 0;
}
