#ifndef PELKOR_TESTING_ZIP_WRITER_H_
#define PELKOR_TESTING_ZIP_WRITER_H_

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct zip;

// A piece of an entry's content: `text` written `times` times in a row.
struct Segment {
  std::string text;
  uint64_t times = 1;
};

// Writes a zip archive with libzip, for tests that need archives no ordinary tool would make.
//
// Entries given as segments are streamed: a few pieces of the content are compressed once, and the
// deflate stream repeats them, so an entry can inflate to many GiB while neither this process nor
// the archive ever holds more than a few MiB.
class ZipWriter {
 public:
  explicit ZipWriter(const std::string& path);  // replaces a file at `path`
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Adds an entry holding `content`, deflated.
  ZipWriter& add(const std::string& name, const std::string& content);
  // Adds an entry whose content is the segments one after another.
  ZipWriter& add_segments(const std::string& name, const std::vector<Segment>& segments);
  // Writes the archive. Throws std::runtime_error with libzip's message on failure.
  void close();

 private:
  void check(bool ok, const std::string& what);

  zip* archive_;
  std::deque<std::string> contents_;  // kept until close(), which reads them
};

// The inflated size of an entry made of `segments`.
uint64_t segments_size(const std::vector<Segment>& segments);

#endif  // PELKOR_TESTING_ZIP_WRITER_H_
