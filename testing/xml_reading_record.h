#ifndef PELKOR_TESTING_XML_READING_RECORD_H_
#define PELKOR_TESTING_XML_READING_RECORD_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "reader/xml/xml_stream_parser.h"

// What a handler hears from XmlStreamParser, written down so that two readings of one part can
// be compared: one line per event (adjacent character data joined, bytes below 0x20 escaped),
// and how the reading ended.
struct XmlReadingRecord {
  std::string events;
  std::string outcome;  // "ok", the failure's message, or the handler's own exception
  bool handed_over = false;

  bool operator==(const XmlReadingRecord& other) const {
    return events == other.events && outcome == other.outcome;
  }
};
std::ostream& operator<<(std::ostream& out, const XmlReadingRecord& record);

// Whether the fast path's reading `fast` is expat's reading `expat`. Where both fail on the same
// parse error, the fast path may have passed on text from just before the error that expat drops
// with it (the "a" of "a]]>"); nothing uses text that a failure follows.
bool same_reading(const XmlReadingRecord& fast, const XmlReadingRecord& expat);

struct XmlReadingPlan {
  XmlReading reading = XmlReading::kFastFirst;
  // Sizes of the pieces fed, used in turn; none: the whole part at once.
  std::vector<size_t> chunk_sizes;
  // The handler throws at this event (counted from 1); 0: never.
  size_t throw_at_event = 0;
};

XmlReadingRecord record_xml_reading(std::string_view xml, const XmlReadingPlan& plan);

// Piece sizes of 1 byte to 4 KiB that follow from a hash of `xml`, so that the differential
// fuzzer's findings replay in the same pieces.
std::vector<size_t> chunk_sizes_for(std::string_view xml);

// The main part of a .docx file, or nothing when the package cannot be read.
std::string main_part_xml(const std::string& docx_path);

#endif  // PELKOR_TESTING_XML_READING_RECORD_H_
