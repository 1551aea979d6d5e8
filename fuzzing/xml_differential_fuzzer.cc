// libFuzzer target over the XML reader's two paths: each input is read as a part by
// XmlStreamParser with the fast path first and with expat alone, whole and in pieces whose sizes
// follow from the input, and the fuzzer aborts where the readings differ.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "testing/xml_reading_record.h"

namespace {

void compare(std::string_view xml, const std::vector<size_t>& chunks) {
  XmlReadingRecord expat = record_xml_reading(xml, {XmlReading::kExpatOnly, chunks});
  XmlReadingRecord fast = record_xml_reading(xml, {XmlReading::kFastFirst, chunks});
  if (same_reading(fast, expat)) return;
  std::fprintf(stderr, "the readings differ (%zu pieces)\n--- fast path:\n%s=> %s\n--- expat:\n%s=> %s\n",
               chunks.size(), fast.events.c_str(), fast.outcome.c_str(), expat.events.c_str(),
               expat.outcome.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view xml(reinterpret_cast<const char*>(data), size);
  compare(xml, {});
  compare(xml, chunk_sizes_for(xml));
  return 0;
}
