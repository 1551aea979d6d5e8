/*
 * Feeds XML to XmlStreamParser in planned pieces and turns its callbacks into a text log, so that
 * readings can be compared as strings. record_xml_reading drives a Recorder, which writes the log,
 * and adds how the parse ended; same_reading compares two such records and tolerates one
 * difference in trailing text. The other entry points supply input: repeatable piece sizes and the
 * main part of a .docx package.
 */
#include "testing/xml_reading_record.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "base/failure.h"
#include "reader/package/package_relationships.h"
#include "reader/package/part_name.h"
#include "reader/package/zip_package.h"

namespace {

// A line feed becomes \x0A, so a raw one in the log marks the end of an event. The backslash is
// escaped as well, to keep a literal \x0A in the text distinct from an escaped line feed.
void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
}

void append_name(std::string& out, XmlName name) {
  if (!name.ns.empty()) {
    out += '{';
    append_escaped(out, name.ns);
    out += '}';
  }
  append_escaped(out, name.local);
}

class Recorder : public XmlContentHandler {
 public:
  explicit Recorder(size_t throw_at_event) : throw_at_event_(throw_at_event) {}

  void start_element(XmlName name, XmlAttributes attributes) override {
    // Counting comes first, so an event at which the handler throws leaves nothing in the log.
    count_event();
    end_text();
    events += "start ";
    append_name(events, name);
    for (const XmlAttribute& attribute : attributes) {
      events += ' ';
      append_name(events, attribute.name);
      events += "=\"";
      append_escaped(events, attribute.value);
      events += '"';
    }
    events += '\n';
  }
  void end_element() override {
    count_event();
    end_text();
    events += "end\n";
  }
  void characters(std::string_view text) override {
    if (text.empty()) throw std::logic_error("empty character data");
    count_event();
    // Consecutive calls continue one line, because the pieces fed can change how text is divided.
    // Each call still counts as an event of its own.
    if (!in_text_) events += "text ";
    in_text_ = true;
    append_escaped(events, text);
  }
  void end_text() {
    if (in_text_) events += '\n';
    in_text_ = false;
  }

  std::string events;

 private:
  void count_event() {
    if (++event_count_ == throw_at_event_) throw std::runtime_error("the handler gives up");
  }
  size_t throw_at_event_;
  size_t event_count_ = 0;
  bool in_text_ = false;
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const XmlReadingRecord& record) {
  return out << record.events << "=> " << record.outcome
             << (record.handed_over ? " (handed over)" : "");
}

namespace {

// The events before the last line, and the text of that line if it is character data.
std::pair<std::string_view, std::string_view> split_trailing_text(std::string_view events) {
  if (events.empty()) return {events, {}};
  // Starting at size - 2 steps over the line feed that ends the last line. In "start p\ntext a\n"
  // (15 characters) the search from 13 finds 7, the last line starts at 8, and its text is "a".
  size_t line_start = events.rfind('\n', events.size() - 2);
  line_start = line_start == std::string_view::npos ? 0 : line_start + 1;
  std::string_view last = events.substr(line_start);
  if (!last.starts_with("text ")) return {events, {}};
  return {events.substr(0, line_start), last.substr(5, last.size() - 6)};
}

}  // namespace

bool same_reading(const XmlReadingRecord& fast, const XmlReadingRecord& expat) {
  if (fast == expat) return true;
  // Only a shared parse failure may excuse a difference; after "ok" or another exception the
  // events have to be equal.
  if (fast.outcome != expat.outcome || fast.outcome == "ok" ||
      fast.outcome.starts_with("exception: "))
    return false;
  auto [fast_before, fast_text] = split_trailing_text(fast.events);
  auto [expat_before, expat_text] = split_trailing_text(expat.events);
  if (fast_text.empty()) return false;
  // Without trailing text on expat's side, its whole log must equal what the fast log holds before
  // its last line. Otherwise expat's text must be a prefix of the fast path's.
  if (expat_text.empty()) return fast_before == expat.events;
  return fast_before == expat_before && fast_text.starts_with(expat_text);
}

XmlReadingRecord record_xml_reading(std::string_view xml, const XmlReadingPlan& plan) {
  Recorder recorder(plan.throw_at_event);
  XmlStreamParser parser(recorder, "proba.docx", "word/document.xml", plan.reading);
  XmlReadingRecord record;
  try {
    size_t next = 0;
    for (size_t at = 0; at < xml.size();) {
      size_t size = xml.size() - at;
      if (!plan.chunk_sizes.empty()) {
        // A planned size of 0 is raised to 1, or the loop would never advance.
        size = std::min(size, std::max<size_t>(1, plan.chunk_sizes[next]));
        next = (next + 1) % plan.chunk_sizes.size();
      }
      parser.feed(xml.data() + at, size, false);
      at += size;
    }
    // The end is announced by a call without data, so an empty document gets one too.
    parser.feed(nullptr, 0, true);
    record.outcome = "ok";
  } catch (const Failure& failure) {
    record.outcome = failure.what();
  } catch (const std::exception& e) {
    record.outcome = std::string("exception: ") + e.what();
  }
  // A reading that stops inside character data leaves its line open; split_trailing_text relies on
  // the closing line feed.
  recorder.end_text();
  record.events = std::move(recorder.events);
  record.handed_over = parser.handed_over();
  return record;
}

std::vector<size_t> chunk_sizes_for(std::string_view xml) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : xml) hash = (hash ^ c) * 1099511628211ull;
  // Different parts of the hash give sizes of 1 to 5, 1 to 300, 1 to 3 and 1 to 4096 bytes.
  return {1 + hash % 5, 1 + (hash >> 8) % 300, 1 + (hash >> 20) % 3, 1 + (hash >> 32) % 4096};
}

// A missing target, a missing entry and a Failure all end in an empty string, so a caller cannot
// tell them apart.
std::string main_part_xml(const std::string& docx_path) {
  try {
    ZipPackage package(docx_path);
    std::optional<std::string> target = find_main_part_target(package, docx_path);
    if (!target) return "";
    std::string name = resolve_package_target(*target);
    std::optional<uint64_t> index = package.find(name);
    if (!index) return "";
    std::string xml;
    package.read(*index, name, [&](const char* data, size_t size) { xml.append(data, size); });
    return xml;
  } catch (const Failure&) {
    return "";
  }
}
