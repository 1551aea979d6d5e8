/*
 * Writes zip archives through libzip and patches header fields of finished ones. add hands libzip
 * a buffer, while add_segments hands it a callback that replays compressed runs, so a huge
 * repetitive entry needs little memory. libzip reads the data of both during close, so it has to
 * stay alive until then; an archive that is not closed is discarded by the destructor. The
 * functions at the end work on the bytes of a closed archive, without libzip.
 */
#include "testing/zip_writer.h"

#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Repeated text is compressed in chunks of about this size; each chunk's deflate output is then
// sent as often as needed.
const size_t kChunkBytes = 4 << 20;

// Raw deflate of `input` as a run of blocks that ends on a byte boundary and refers to nothing
// before it (Z_FULL_FLUSH), so that such runs can be concatenated and repeated freely. The last
// run of a stream carries the final block instead (Z_FINISH).
std::string deflate_run(const std::string& input, bool last) {
  z_stream stream{};
  // Negative window bits select raw deflate without the zlib header and trailer, the form a zip
  // entry holds.
  if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // Everything must fit in one deflate call. deflateBound vouches for that with Z_FINISH, and the
  // 64 bytes more leave room for what a full flush adds.
  std::string out(deflateBound(&stream, input.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
  // A flush also returns Z_OK when the output buffer fills up early, so the input must be used up
  // as well.
  bool complete = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
  out.resize(out.size() - stream.avail_out);
  deflateEnd(&stream);
  if (!complete) throw std::runtime_error("deflate did not complete");
  return out;
}

// One run of deflate output, sent `times` times, standing for `times` copies of `plain_size`
// bytes whose CRC-32 is `crc`.
struct Run {
  std::string deflated;
  // Must be at least 1: read() compares after counting up and would never meet a 0.
  uint64_t times;
  uint64_t plain_size;
  uLong crc;
};

// The streamed entry: its runs, and how far reading has come.
struct StreamedEntry {
  std::vector<Run> runs;
  uint64_t size = 0, compressed_size = 0;
  uLong crc = 0;
  // The read position: the current run, how many copies of it are done, and the offset within the
  // present copy.
  size_t run = 0;
  uint64_t repeat = 0;
  size_t offset = 0;
  zip_error_t error{};

  void add_run(const std::string& plain, uint64_t times, bool last) {
    Run r{deflate_run(plain, last), times, plain.size(),
          crc32(0, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size()))};
    // crc32_combine joins two CRCs knowing only the length of the second part, so the repeated
    // text is never built in full. The order matters: runs must be added in the order in which
    // they are read.
    for (uint64_t i = 0; i < times; ++i) {
      crc = crc32_combine(crc, r.crc, static_cast<z_off_t>(r.plain_size));
    }
    size += r.plain_size * times;
    compressed_size += r.deflated.size() * times;
    runs.push_back(std::move(r));
  }

  // Fills the buffer across copies and runs, and returns less than `capacity` only when the data
  // ends. A further call then returns 0, which tells libzip that nothing is left.
  zip_int64_t read(char* out, zip_uint64_t capacity) {
    zip_uint64_t done = 0;
    while (done < capacity && run < runs.size()) {
      const std::string& bytes = runs[run].deflated;
      size_t n = std::min<zip_uint64_t>(capacity - done, bytes.size() - offset);
      std::memcpy(out + done, bytes.data() + offset, n);
      done += n;
      offset += n;
      if (offset == bytes.size()) {
        offset = 0;
        if (++repeat == runs[run].times) {
          repeat = 0;
          ++run;
        }
      }
    }
    return static_cast<zip_int64_t>(done);
  }
};

// Turns the segments into runs and returns an entry the caller owns until a libzip source takes it
// over.
StreamedEntry* streamed_entry(const std::vector<Segment>& segments) {
  auto entry = new StreamedEntry;
  zip_error_init(&entry->error);
  for (const Segment& segment : segments) {
    // Skipping an empty text also keeps the division below from dividing by zero.
    if (segment.times == 0 || segment.text.empty()) continue;
    // A text of 3 bytes gives 4194304 / 3 = 1398101 copies per chunk. With 3000000 copies wanted,
    // the chunk is sent twice and the remaining 203798 copies form a run of their own. A text
    // larger than kChunkBytes would give 0 and is raised to one copy.
    uint64_t per_chunk = std::max<uint64_t>(1, kChunkBytes / segment.text.size());
    // Without this cap a segment repeated fewer times than fit in a chunk would make a run with
    // `times` 0.
    per_chunk = std::min(per_chunk, segment.times);
    std::string chunk;
    for (uint64_t i = 0; i < per_chunk; ++i) chunk += segment.text;
    entry->add_run(chunk, segment.times / per_chunk, false);
    std::string rest;
    for (uint64_t i = 0; i < segment.times % per_chunk; ++i) rest += segment.text;
    if (!rest.empty()) entry->add_run(rest, 1, false);
  }
  // The runs before this one end in a flush, not in a final block. This empty run supplies the
  // final block, so it comes last and is sent once.
  entry->add_run("", 1, true);
  return entry;
}

// libzip asks the entry for its state and data through this callback. The stat names the data as
// already deflated, so libzip copies it into the archive as it comes.
zip_int64_t streamed_entry_callback(void* state, void* data, zip_uint64_t length,
                                    zip_source_cmd_t command) {
  auto entry = static_cast<StreamedEntry*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      // Opening rewinds to the first byte, so the entry can be read again from the start.
      entry->run = 0;
      entry->repeat = 0;
      entry->offset = 0;
      return 0;
    case ZIP_SOURCE_READ:
      return entry->read(static_cast<char*>(data), length);
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
      // The size and the CRC describe the plain text, comp_size the deflated bytes. All were
      // summed up by add_run before libzip asks.
      st->size = entry->size;
      st->comp_size = entry->compressed_size;
      st->comp_method = ZIP_CM_DEFLATE;
      st->crc = static_cast<zip_uint32_t>(entry->crc);
      return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&entry->error, data, length);
    case ZIP_SOURCE_FREE:
      // Once a source has been made from the entry, this command is where the entry is deleted.
      zip_error_fini(&entry->error);
      delete entry;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                            -1);
    default:
      zip_error_set(&entry->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

uint64_t segments_size(const std::vector<Segment>& segments) {
  uint64_t size = 0;
  for (const Segment& segment : segments) size += segment.text.size() * segment.times;
  return size;
}

ZipWriter::ZipWriter(const std::string& path) {
  int error = 0;
  // ZIP_TRUNCATE makes libzip disregard what a file already at `path` contains.
  archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive_ == nullptr) {
    throw std::runtime_error("zip_open " + path + " failed: " + std::to_string(error));
  }
}

ZipWriter::~ZipWriter() {
  // Still set when close() was not called or failed; zip_discard then frees the archive without
  // writing it.
  if (archive_ != nullptr) zip_discard(archive_);
}

void ZipWriter::check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what + ": " + zip_strerror(archive_));
}

void set_entry_form(zip* archive, uint64_t index, EntryForm form) {
  bool ok = true;
  switch (form) {
    case EntryForm::kDeflated:
      break;
    case EntryForm::kStored:
      ok = zip_set_file_compression(archive, index, ZIP_CM_STORE, 0) == 0;
      break;
    case EntryForm::kEncrypted:
      ok = zip_file_set_encryption(archive, index, ZIP_EM_TRAD_PKWARE, kEntryPassword) == 0;
      break;
  }
  if (!ok) throw std::runtime_error(std::string("entry form: ") + zip_strerror(archive));
}

ZipWriter& ZipWriter::add(const std::string& name, const std::string& content, EntryForm form) {
  // With a last argument of 0 libzip neither copies nor frees the buffer, so contents_ keeps the
  // bytes until close(). It must not move its strings when it grows, as `kept` and the source
  // point into them.
  const std::string& kept = contents_.emplace_back(content);
  zip_source_t* source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
  check(source != nullptr, "zip_source_buffer");
  zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  // zip_file_add takes over the source only when it succeeds. After a failure it is freed here,
  // before check throws.
  if (index < 0) zip_source_free(source);
  check(index >= 0, "zip_file_add " + name);
  set_entry_form(archive_, static_cast<uint64_t>(index), form);
  return *this;
}

ZipWriter& ZipWriter::add_segments(const std::string& name, const std::vector<Segment>& segments) {
  StreamedEntry* entry = streamed_entry(segments);
  zip_source_t* source = zip_source_function(archive_, streamed_entry_callback, entry);
  // Until a source exists nothing else owns the entry. Later it must not be deleted directly,
  // since freeing the source does that through ZIP_SOURCE_FREE.
  if (source == nullptr) delete entry;
  check(source != nullptr, "zip_source_function");
  zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) zip_source_free(source);
  check(index >= 0, "zip_file_add " + name);
  return *this;
}

void ZipWriter::close() {
  // A failed zip_close leaves the archive open, so check throws while archive_ is still set and
  // the destructor can discard it. The contents are released only after the write has succeeded.
  check(zip_close(archive_) == 0, "zip_close");
  archive_ = nullptr;
  contents_.clear();
}

namespace {

std::string whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void replace_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Flushing here brings a write error to light, which the stream's destructor would swallow.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

uint32_t little_endian(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  // Goes from the highest byte down: the bytes 34 12 give 0x12 << 8 | 0x34 = 0x1234.
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void put_16(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xff);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace

void set_compression_method(const std::string& archive_path, const std::string& name,
                            uint16_t method) {
  std::string bytes = whole_file(archive_path);
  // Walks the central directory headers by their signature. In each, the method is at offset 10,
  // the name's length at 28, the local header's position at 42 and the name itself at 46.
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
       at = bytes.find("PK\x01\x02", at + 4)) {
    size_t name_length = little_endian(bytes, at + 28, 2);
    if (bytes.compare(at + 46, name_length, name) != 0) continue;
    put_16(bytes, at + 10, method);
    // The local header repeats the method at its offset 8; both copies are changed so that they
    // agree.
    put_16(bytes, little_endian(bytes, at + 42, 4) + 8, method);
    replace_file(archive_path, bytes);
    return;
  }
  throw std::runtime_error("no entry " + name + " in " + archive_path);
}

void claim_multi_disk(const std::string& archive_path) {
  std::string bytes = whole_file(archive_path);
  // The end record closes the archive, so the search runs from the back.
  size_t end = bytes.rfind("PK\x05\x06");
  if (end == std::string::npos) throw std::runtime_error("no end record in " + archive_path);
  // Disks are counted from 0, so the number 1 implies that another disk comes before this one.
  put_16(bytes, end + 4, 1);  // the number of this disk
  put_16(bytes, end + 6, 1);  // the disk where the central directory starts
  replace_file(archive_path, bytes);
}
