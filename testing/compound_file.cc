/*
 * Assembles a compound file in memory. The streams are sorted and padded first, then chains of
 * sectors are reserved in the FAT for the directory and for each stream, and finally header, FAT,
 * directory and contents are appended. The contents must be appended in the order in which their
 * chains were reserved, because a sector's number is its position after the header.
 */
#include "testing/compound_file.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

const size_t kSector = 512;
const size_t kMiniStreamCutoff = 4096;
// Markers in the FAT in place of a next sector number: an unused sector, the last of a chain, and
// a sector that holds the FAT itself.
const uint32_t kFree = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
const uint32_t kNoStream = 0xFFFFFFFF;

// Numbers are stored low byte first, whatever the byte order of the machine.
void put16(std::string& out, size_t at, uint16_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Rounds up: 4096 bytes take 8 sectors, 4097 take 9.
size_t sectors_for(size_t bytes) { return (bytes + kSector - 1) / kSector; }

// A 128-byte directory entry. Names here are ASCII; they are stored as UTF-16LE.
std::string directory_entry(const std::string& name, uint8_t type, uint32_t right_sibling,
                            uint32_t child, uint32_t start, uint32_t size) {
  std::string entry(128, '\0');
  for (size_t i = 0; i < name.size(); ++i) entry[2 * i] = name[i];
  // The length is in bytes and includes the closing zero character, so "Root Entry" gives 22. The
  // name field is 64 bytes, which leaves room for 31 characters.
  put16(entry, 64, static_cast<uint16_t>(2 * (name.size() + 1)));
  entry[66] = static_cast<char>(type);
  entry[67] = 1;  // black
  put32(entry, 68, kNoStream);
  put32(entry, 72, right_sibling);
  put32(entry, 76, child);
  put32(entry, 116, start);
  put32(entry, 120, size);
  return entry;
}

// Siblings form a binary tree ordered by name length, then by upper-cased name.
bool name_less(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  auto upper = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    return s;
  };
  return upper(a) < upper(b);
}

}  // namespace

std::string compound_file(const std::vector<std::pair<std::string, std::string>>& unsorted) {
  auto streams = unsorted;
  // The directory links each stream to the next as its right sibling, which is a valid search tree
  // only if the names ascend.
  std::sort(streams.begin(), streams.end(),
            [](const auto& a, const auto& b) { return name_less(a.first, b.first); });
  for (auto& [name, content] : streams) {
    if (content.size() < kMiniStreamCutoff) content.resize(kMiniStreamCutoff, '\0');
  }

  // Layout: sector 0 the FAT, then the directory, then each stream.
  size_t directory_sectors = sectors_for((streams.size() + 1) * 128);
  std::vector<uint32_t> fat = {kFatSector};
  // Reserves count sectors at the end of the FAT and returns the first. With two entries present,
  // chain(8) returns 2, writes 3 to 9 as the next sectors, and ends the chain in entry 9.
  auto chain = [&fat](size_t count) {
    uint32_t start = static_cast<uint32_t>(fat.size());
    for (size_t i = 0; i + 1 < count; ++i) fat.push_back(static_cast<uint32_t>(fat.size() + 1));
    fat.push_back(kEndOfChain);
    return start;
  };
  uint32_t directory_start = chain(directory_sectors);
  std::vector<uint32_t> stream_starts;
  for (const auto& stream : streams) stream_starts.push_back(chain(sectors_for(stream.second.size())));
  // One FAT sector holds 128 four-byte entries, its own included.
  if (fat.size() > kSector / 4) throw std::length_error("compound file too large");
  fat.resize(kSector / 4, kFree);

  std::string header(kSector, '\0');
  header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  put16(header, 24, 0x003E);  // minor version
  put16(header, 26, 0x0003);  // major version
  put16(header, 28, 0xFFFE);  // little-endian
  put16(header, 30, 9);       // 512-byte sectors
  put16(header, 32, 6);       // 64-byte mini sectors
  put32(header, 44, 1);       // FAT sectors
  put32(header, 48, directory_start);
  put32(header, 56, kMiniStreamCutoff);
  put32(header, 60, kEndOfChain);  // no mini FAT
  put32(header, 68, kEndOfChain);  // no DIFAT sectors
  // The header has room for 109 FAT sector numbers; the only one in use is sector 0.
  for (size_t i = 0; i < 109; ++i) put32(header, 76 + 4 * i, i == 0 ? 0 : kFree);

  std::string out = header;
  std::string fat_sector(kSector, '\0');
  for (size_t i = 0; i < fat.size(); ++i) put32(fat_sector, 4 * i, fat[i]);
  out += fat_sector;

  // The root's child is the first stream; each stream's right sibling is the next one.
  std::string directory = directory_entry("Root Entry", 5, kNoStream,
                                          streams.empty() ? kNoStream : 1, kEndOfChain, 0);
  for (size_t i = 0; i < streams.size(); ++i) {
    // Entry 0 is the root, so stream i sits in entry i + 1 and its sibling in i + 2.
    uint32_t next = i + 1 < streams.size() ? static_cast<uint32_t>(i + 2) : kNoStream;
    directory += directory_entry(streams[i].first, 2, next, kNoStream, stream_starts[i],
                                 static_cast<uint32_t>(streams[i].second.size()));
  }
  directory.resize(directory_sectors * kSector, '\0');
  // Links left at zero in the unused entries would point at the root, so they are set to "none".
  for (size_t at = (streams.size() + 1) * 128; at < directory.size(); at += 128) {
    put32(directory, at + 68, kNoStream);
    put32(directory, at + 72, kNoStream);
    put32(directory, at + 76, kNoStream);
  }
  out += directory;

  for (const auto& stream : streams) {
    std::string content = stream.second;
    // Fills up the last sector so that the next stream starts where its chain says. The directory
    // entry keeps the unrounded size.
    content.resize(sectors_for(content.size()) * kSector, '\0');
    out += content;
  }
  return out;
}
