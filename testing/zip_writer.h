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

// How an entry's content is kept in the archive: deflated as most writers do, stored as it is,
// or deflated and then encrypted with the traditional PKWARE method under kEntryPassword.
enum class EntryForm { kDeflated, kStored, kEncrypted };

inline constexpr char kEntryPassword[] = "jelszó";

// Gives the entry at `index` of an archive being written the form `form`. Throws
// std::runtime_error with libzip's message when libzip refuses.
void set_entry_form(zip* archive, uint64_t index, EntryForm form);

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

  // Adds an entry holding `content`.
  ZipWriter& add(const std::string& name, const std::string& content,
                 EntryForm form = EntryForm::kDeflated);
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

// Damage that no zip writer makes on purpose, done to a written archive in place.
//
// Sets the compression method of the entry `name`, in its local header and its central
// directory record, to `method`: on a stored entry, 6 (implode, from PKZIP 1) is one that libzip
// does not read. (99 would need the extra field of WinZip AES.)
void set_compression_method(const std::string& archive_path, const std::string& name,
                            uint16_t method);
// Makes the end of the central directory claim that the archive is disk 2 of a set.
void claim_multi_disk(const std::string& archive_path);

#endif  // PELKOR_TESTING_ZIP_WRITER_H_
