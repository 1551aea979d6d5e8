// libFuzzer target over the document reader and the book extraction.
//
// Built three times: docx_fuzzer takes each input as a whole file (.docx, .odt or flat .fodt: the
// reader tells them apart by content); document_xml_fuzzer takes it as a Word main part's XML and
// odt_content_fuzzer as an OpenDocument text's content.xml, each wrapped in a package first, so
// that mutations reach the table parsers instead of dying in the zip's checksums.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "testing/fuzz_input.h"
#include "testing/hostile_docx.h"
#include "testing/hostile_odt.h"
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
#if defined(PELKOR_FUZZ_DOCUMENT_XML)
  hostile::write_main_part(place.input, bytes);
#elif defined(PELKOR_FUZZ_ODT_CONTENT)
  hostile::write_odt_content(place.input, bytes);
#else
  std::ofstream(place.input, std::ios::binary | std::ios::trunc) << bytes;
#endif
  exercise_document(place.input, place.covers);
  return 0;
}
