#ifndef PELKOR_READER_PACKAGE_ZIP_PACKAGE_H_
#define PELKOR_READER_PACKAGE_ZIP_PACKAGE_H_

#include <zip.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "reader/document_failure.h"

// How a deflated entry is inflated. ISA-L is two to three times as fast as zlib and gives the
// same bytes for every sound entry; on damaged data it may stop at another place than zlib, or not
// at all where zlib does and leave the CRC to tell. libzip's zlib is the authority on what damage
// is reported.
enum class Inflation { kZlib, kFast };

// The zip container of a document, read through libzip. Every libzip error becomes a Failure in
// the reader's words, naming the document's path.
class ZipPackage {
 public:
  // `path` must name a readable file that starts like a zip. Failures name it as a `format`
  // document.
  explicit ZipPackage(const std::string& path, DocumentFormat format = DocumentFormat::kWord);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // From now on failures name the document as a `format` document: once the package shows what
  // it holds, that is what it is called.
  void set_format(DocumentFormat format) { format_ = format; }

  // Moves the point from which zlib goes on where ISA-L stopped, so that tests reach it.
  void set_fast_inflation_limit(uint64_t bytes) { fast_inflation_limit_ = bytes; }

  // The entry named `name`. Part names are case-insensitive, so a name that differs only in case
  // is taken when there is no exact match; so is one stored with a leading "/" or with "\\" as
  // separator. Names are compared as stored in the central directory; a Unicode path extra field
  // (which Word never reads) cannot rename an entry.
  std::optional<uint64_t> find(const std::string& name) const;

  // Inflates the entry and passes its bytes on in chunks as they come. A CRC mismatch or damaged
  // data is found at the latest when the last chunk has been read.
  void read(uint64_t index, const std::string& name,
            const std::function<void(const char* data, size_t size)>& sink,
            Inflation inflation = Inflation::kZlib) const;

 private:
  // read() for an entry stored with deflate and not encrypted: the common case, inflated fast.
  // Returns how many bytes were passed on when the rest is left to libzip, nothing when done.
  std::optional<uint64_t> read_deflated(
      uint64_t index, const std::string& name, uint32_t crc,
      const std::function<void(const char* data, size_t size)>& sink) const;

  std::string path_;
  DocumentFormat format_;
  // ISA-L counts its output in 32 bits; from here on zlib takes over. Lower only in tests.
  uint64_t fast_inflation_limit_ = uint64_t{3} << 30;
  zip_t* archive_ = nullptr;
};

#endif  // PELKOR_READER_PACKAGE_ZIP_PACKAGE_H_
