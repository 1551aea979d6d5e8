// libFuzzer target over the document reader and the book extraction.
//
// Built twice: docx_fuzzer takes each input as a whole .docx file; document_xml_fuzzer takes it
// as the main part's XML and wraps it in a package first, so that mutations reach the table
// parser instead of dying in the zip's checksums.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "testing/fuzz_input.h"
#include "testing/hostile_docx.h"
#include "testing/temp_dir.h"

namespace {

// The places of one fuzzing process: a cover folder and the file each input is written to.
struct Place {
  Place() {
    for (const char* const* name = fuzz_cover_names(); *name != nullptr; ++name) {
      dir.touch(std::string("covers/") + *name);
    }
  }
  TempDir dir;
  std::string covers = dir.file("covers");
  std::string input = dir.file("input.docx");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Place place;
  std::string bytes(reinterpret_cast<const char*>(data), size);
#ifdef PELKOR_FUZZ_DOCUMENT_XML
  hostile::write_main_part(place.input, bytes);
#else
  std::ofstream(place.input, std::ios::binary | std::ios::trunc) << bytes;
#endif
  exercise_document(place.input, place.covers);
  return 0;
}
