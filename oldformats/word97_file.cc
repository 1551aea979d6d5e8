#include "oldformats/word97_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

const unsigned char kMagic[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
const uint32_t kLastRegularSector = 0xFFFFFFF9;
const size_t kEntrySize = 128;
// The FIB's magic numbers: Word 97 and later, and Word 6/95, which LibreOffice reads as well.
const uint16_t kWord97Ident = 0xA5EC, kWord95Ident = 0xA5DC;
const uint16_t kEncryptedFlag = 0x0100;  // fEncrypted in the FIB's flags at offset 0x0A
// Since Word 97 the fixed part of the FIB is followed by arrays whose counts are fixed too.
const size_t kFibStart = 64;
const uint16_t kWordCount = 0x000E, kLongCount = 0x0016;  // csw at 0x20, cslw at 0x3E

uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t get32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The sectors of an open compound file, reached through its allocation table (FAT), whose
// sectors the header and the chain of DIFAT sectors list. Every read is checked against the
// file's size; every chain walked is cut off after as many steps as the file has sectors.
class CompoundFile {
 public:
  CompoundFile(int fd, uint64_t size) : fd_(fd), size_(size) {}

  bool read_header() {
    if (!read(0, header_, sizeof header_) || std::memcmp(header_, kMagic, sizeof kMagic) != 0 ||
        get16(header_ + 0x1C) != 0xFFFE) {
      return false;
    }
    uint16_t shift = get16(header_ + 0x1E);
    if (shift != 9 && shift != 12) return false;
    sector_size_ = uint32_t{1} << shift;
    sector_count_ = (size_ + sector_size_ - 1) / sector_size_;
    return true;
  }

  uint32_t sector_size() const { return sector_size_; }
  uint64_t sector_count() const { return sector_count_; }
  uint32_t directory_start() const { return get32(header_ + 0x30); }
  uint32_t mini_stream_cutoff() const { return get32(header_ + 0x38); }
  bool is_version_3() const { return sector_size_ == 512; }

  bool read_sector_part(uint32_t sector, uint32_t offset, void* out, size_t bytes) const {
    if (sector > kLastRegularSector || offset + bytes > sector_size_) return false;
    return read((uint64_t{sector} + 1) * sector_size_ + offset, out, bytes);
  }

  // The sector after `sector` in its chain, or nothing when the table cannot be read.
  std::optional<uint32_t> next(uint32_t sector) const {
    const uint32_t per_sector = sector_size_ / 4;
    std::optional<uint32_t> table_sector = fat_sector(sector / per_sector);
    unsigned char entry[4];
    if (!table_sector || !read_sector_part(*table_sector, sector % per_sector * 4, entry, 4)) {
      return std::nullopt;
    }
    return get32(entry);
  }

 private:
  // The location of the `index`th sector of the allocation table.
  std::optional<uint32_t> fat_sector(uint64_t index) const {
    if (index < 109) return get32(header_ + 0x4C + 4 * index);
    const uint32_t per_difat = sector_size_ / 4 - 1;
    uint32_t difat = get32(header_ + 0x44);
    uint64_t rest = index - 109;
    for (uint64_t steps = 0; rest >= per_difat; rest -= per_difat, ++steps) {
      unsigned char link[4];
      if (steps > sector_count_ || !read_sector_part(difat, per_difat * 4, link, 4)) {
        return std::nullopt;
      }
      difat = get32(link);
    }
    unsigned char entry[4];
    if (!read_sector_part(difat, static_cast<uint32_t>(rest) * 4, entry, 4)) return std::nullopt;
    return get32(entry);
  }

  bool read(uint64_t offset, void* out, size_t bytes) const {
    if (offset + bytes > size_) return false;
    return ::pread(fd_, out, bytes, static_cast<off_t>(offset)) == static_cast<ssize_t>(bytes);
  }

  int fd_;
  uint64_t size_;
  unsigned char header_[512] = {};
  uint32_t sector_size_ = 512;
  uint64_t sector_count_ = 0;
};

// Whether the chain of a stream of `size` bytes from `start` lies within the file, up to the
// stream's last byte (a writer may leave the file's last sector short).
bool chain_is_whole(const CompoundFile& file, uint32_t start, uint64_t size) {
  const uint32_t sector_size = file.sector_size();
  const uint64_t sectors = (size + sector_size - 1) / sector_size;
  if (sectors > file.sector_count()) return false;
  uint32_t sector = start;
  unsigned char probe[1];
  for (uint64_t i = 0; i < sectors; ++i) {
    const uint64_t used = std::min<uint64_t>(sector_size, size - i * sector_size);
    if (!file.read_sector_part(sector, static_cast<uint32_t>(used - 1), probe, 1)) return false;
    if (i + 1 == sectors) break;
    std::optional<uint32_t> next = file.next(sector);
    if (!next) return false;
    sector = *next;
  }
  return true;
}

bool names_word_document(const unsigned char* entry) {
  static const char kName[] = "WordDocument";
  const size_t length = sizeof kName - 1;
  if (get16(entry + 0x40) != 2 * (length + 1) || entry[0x42] != 2) return false;
  for (size_t i = 0; i < length; ++i) {
    if (entry[2 * i] != static_cast<unsigned char>(kName[i]) || entry[2 * i + 1] != 0) return false;
  }
  return true;
}

Word97State inspect(const CompoundFile& file) {
  // Every entry of the directory is looked at in turn; its tree is not needed to find a name.
  uint32_t sector = file.directory_start();
  for (uint64_t steps = 0; sector <= kLastRegularSector; ++steps) {
    if (steps > file.sector_count()) return Word97State::kDamaged;  // a chain that loops
    for (uint32_t at = 0; at + kEntrySize <= file.sector_size(); at += kEntrySize) {
      unsigned char entry[kEntrySize];
      if (!file.read_sector_part(sector, at, entry, sizeof entry)) return Word97State::kDamaged;
      if (!names_word_document(entry)) continue;
      uint64_t size = file.is_version_3() ? get32(entry + 0x78)
                                          : get32(entry + 0x78) | uint64_t{get32(entry + 0x7C)} << 32;
      if (size < file.mini_stream_cutoff()) return Word97State::kUnknown;
      const uint32_t start = get32(entry + 0x74);
      unsigned char fib[kFibStart];
      if (size < sizeof fib || !file.read_sector_part(start, 0, fib, sizeof fib) ||
          !chain_is_whole(file, start, size)) {
        return Word97State::kDamaged;
      }
      uint16_t ident = get16(fib);
      if (ident == kWord97Ident) {
        if (get16(fib + 0x20) != kWordCount || get16(fib + 0x3E) != kLongCount) {
          return Word97State::kDamaged;
        }
      } else if (ident != kWord95Ident) {
        return Word97State::kDamaged;
      }
      return get16(fib + 0x0A) & kEncryptedFlag ? Word97State::kEncrypted : Word97State::kPlain;
    }
    std::optional<uint32_t> next = file.next(sector);
    if (!next) return Word97State::kDamaged;
    sector = *next;
  }
  return Word97State::kNoWordStream;
}

}  // namespace

Word97State inspect_word97_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Word97State::kUnknown;
  struct stat info;
  Word97State state = Word97State::kUnknown;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    CompoundFile file(fd, static_cast<uint64_t>(info.st_size));
    state = file.read_header() ? inspect(file) : Word97State::kDamaged;
  }
  ::close(fd);
  return state;
}
