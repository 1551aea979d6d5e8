#include "reader/package/zip_package.h"

#include <memory>
#include <new>
#include <unordered_set>

#include "base/utf8.h"
#include "reader/document_failure.h"
#include "reader/package/raw_inflater.h"

namespace {

// Says in the user's words what a libzip error means for the document.
Failure zip_failure(DocumentFormat format, const std::string& path, int code,
                    const std::string& part) {
  const FormatWords& words = words_of(format);
  auto fail = [&](const std::string& cause, const std::string& advice = "") {
    return document_failure(format, path, cause, advice);
  };
  std::string where = part.empty() ? "" : " (" + part + ")";
  switch (code) {
    case ZIP_ER_MEMORY:
      return fail("Nincs elég memória a dokumentum kibontásához.");
    case ZIP_ER_CRC:
      return fail("A dokumentum sérült: a(z) " + part +
                      " rész ellenőrzőösszege hibás, a tartalma megváltozott.",
                  words.resave);
    case ZIP_ER_COMPNOTSUPP:
      return fail("A dokumentum egy része" + where +
                      " olyan tömörítési eljárással készült, amelyet a program nem ismer.",
                  words.resave);
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return fail("A dokumentum egy része" + where + " titkosítva van.",
                  words.resave_without_password);
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_OPEN:
      return fail("A fájl olvasása közben hiba történt.");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
      if (!part.empty())
        return fail("A dokumentum sérült: a(z) " + part + " rész tömörített adatai hibásak.",
                    words.resave);
      break;
    case ZIP_ER_MULTIDISK:
      return fail(std::string("A fájl több részre osztott ZIP-archívum, nem ") + words.document +
                  ".");
    default:  // NOZIP, INCONS, EOF and the like
      break;
  }
  return fail("A dokumentum sérült: a ZIP-archívuma" + where +
                  " hibás vagy csonka (például félbeszakadt letöltés vagy másolás miatt).",
              words.resave);
}

// The name of the first entry whose name an earlier entry has already, if any. Two entries of
// one name make a package ambiguous: a program that takes the first and one that takes the last
// show different documents. Part names are compared without regard to (ASCII) case, as packages
// compare them; folder entries hold no part and are left out.
std::optional<std::string> repeated_entry_name(zip_t* archive) {
  std::unordered_set<std::string> seen;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name == nullptr) continue;
    std::string key(name);
    if (key.empty() || key.back() == '/') continue;
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!seen.insert(std::move(key)).second) return std::string(name);
  }
  return std::nullopt;
}

}  // namespace

ZipPackage::ZipPackage(const std::string& path, DocumentFormat format)
    : path_(path), format_(format) {
  int code = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive_ == nullptr) throw zip_failure(format, path, code, "");
  if (std::optional<std::string> repeated = repeated_entry_name(archive_)) {
    zip_discard(archive_);
    throw document_failure(format, path,
                           "A dokumentum sérült: a(z) " + sanitize_utf8(*repeated) +
                               " rész kétszer szerepel a ZIP-archívumban, így nem dönthető el, "
                               "melyik az érvényes.",
                           words_of(format).resave);
  }
}

ZipPackage::~ZipPackage() { zip_discard(archive_); }

std::optional<uint64_t> ZipPackage::find(const std::string& name) const {
  // Some writers store names with a leading slash or with Windows separators.
  std::string backslashed = name;
  for (char& c : backslashed)
    if (c == '/') c = '\\';
  for (const std::string& candidate : {name, "/" + name, backslashed}) {
    for (zip_flags_t flags : {ZIP_FL_ENC_RAW, ZIP_FL_ENC_RAW | ZIP_FL_NOCASE}) {
      zip_int64_t index = zip_name_locate(archive_, candidate.c_str(), flags);
      if (index >= 0) return static_cast<uint64_t>(index);
    }
  }
  return std::nullopt;
}

void ZipPackage::read(uint64_t index, const std::string& name,
                      const std::function<void(const char*, size_t)>& sink,
                      Inflation inflation) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  constexpr zip_uint64_t kNeeded = ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_CRC;
  uint64_t skip = 0;  // bytes already passed on by ISA-L
  if (inflation == Inflation::kFast && zip_stat_index(archive_, index, 0, &stat) == 0 &&
      (stat.valid & kNeeded) == kNeeded && stat.comp_method == ZIP_CM_DEFLATE &&
      stat.encryption_method == ZIP_EM_NONE) {
    std::optional<uint64_t> handed_over = read_deflated(index, name, stat.crc, sink);
    if (!handed_over) return;
    skip = *handed_over;
  }
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (file == nullptr)
    throw zip_failure(format_, path_, zip_error_code_zip(zip_get_error(archive_)), name);
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, zip_fclose);
  constexpr size_t kChunk = 64 * 1024;
  std::unique_ptr<char[]> buffer(new char[kChunk]);
  while (true) {
    zip_int64_t got = zip_fread(file, buffer.get(), kChunk);
    if (got < 0)
      throw zip_failure(format_, path_, zip_error_code_zip(zip_file_get_error(file)), name);
    if (got == 0) return;
    size_t size = static_cast<size_t>(got);
    if (skip >= size) {
      skip -= size;
      continue;
    }
    sink(buffer.get() + skip, size - skip);
    skip = 0;
  }
}

// libzip hands the stored bytes; ISA-L inflates them. As with libzip, damaged data fails as a zlib
// error, a stream cut short ends where it ends and the CRC tells, bytes after the final block are
// not looked at, and the CRC is checked at the end.
//
// ISA-L counts its output in 32 bits and could take lookbacks for invalid after 4 GiB, so from
// 3 GiB on, zlib goes on from where ISA-L stopped: the number of bytes passed on is returned.
std::optional<uint64_t> ZipPackage::read_deflated(
    uint64_t index, const std::string& name, uint32_t crc,
    const std::function<void(const char*, size_t)>& sink) const {
  zip_file_t* file = zip_fopen_index(archive_, index, ZIP_FL_COMPRESSED);
  if (file == nullptr)
    throw zip_failure(format_, path_, zip_error_code_zip(zip_get_error(archive_)), name);
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, zip_fclose);
  constexpr size_t kChunk = 64 * 1024;
  std::unique_ptr<uint8_t[]> input(new uint8_t[kChunk]);
  std::unique_ptr<uint8_t[]> output(new uint8_t[kChunk]);
  RawInflater inflater;
  bool input_ended = false;
  uint64_t passed_on = 0;
  while (!inflater.finished()) {
    if (passed_on >= fast_inflation_limit_) return passed_on;
    bool gave = false;
    if (inflater.needs_input() && !input_ended) {
      zip_int64_t got = zip_fread(file, input.get(), kChunk);
      if (got < 0)
        throw zip_failure(format_, path_, zip_error_code_zip(zip_file_get_error(file)), name);
      input_ended = got == 0;
      inflater.give(input.get(), static_cast<size_t>(got));
      gave = got > 0;
    }
    size_t pending = inflater.pending_input();
    size_t produced = 0;
    bool sound = inflater.take(output.get(), kChunk, produced);
    if (produced > 0) sink(reinterpret_cast<const char*>(output.get()), produced);
    passed_on += produced;
    if (!sound) throw zip_failure(format_, path_, ZIP_ER_ZLIB, name);
    if (produced > 0 || gave || inflater.pending_input() != pending) continue;
    if (input_ended) break;
    // Input left that yields nothing: never seen, but a loop must not hang on it.
    if (!inflater.needs_input()) throw zip_failure(format_, path_, ZIP_ER_ZLIB, name);
  }
  if (inflater.crc() != crc) throw zip_failure(format_, path_, ZIP_ER_CRC, name);
  return std::nullopt;
}
