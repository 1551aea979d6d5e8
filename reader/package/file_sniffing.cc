#include "reader/package/file_sniffing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

const unsigned char kCompoundFileMagic[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

std::string utf16le(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// The directory of a compound file names its streams in UTF-16; rather than walk the sector
// chains (which a damaged file may loop), look for the names anywhere in the file, in chunks that
// overlap by one name so that none is missed at a chunk boundary.
FileKind classify_compound_file(std::FILE* file) {
  const std::string encrypted = utf16le("EncryptedPackage");
  const std::string word = utf16le("WordDocument");
  const size_t overlap = std::max(encrypted.size(), word.size());
  std::string window;
  bool has_word = false;
  char chunk[1 << 16];
  std::rewind(file);
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    window.append(chunk, got);
    if (window.find(encrypted) != std::string::npos) return FileKind::kEncryptedOffice;
    if (window.find(word) != std::string::npos) has_word = true;
    window.erase(0, window.size() - std::min(window.size(), overlap));
  }
  return has_word ? FileKind::kLegacyWord : FileKind::kLegacyOffice;
}

}  // namespace

FileKind sniff_file(std::FILE* file) {
  unsigned char head[8] = {};
  std::rewind(file);
  size_t got = std::fread(head, 1, sizeof head, file);
  if (got == 0) return FileKind::kEmpty;
  if (got >= 2 && head[0] == 'P' && head[1] == 'K') return FileKind::kZip;
  if (got == sizeof head && std::memcmp(head, kCompoundFileMagic, sizeof head) == 0)
    return classify_compound_file(file);
  if (got >= 5 && std::memcmp(head, "{\\rtf", 5) == 0) return FileKind::kRtf;
  return FileKind::kOther;
}
