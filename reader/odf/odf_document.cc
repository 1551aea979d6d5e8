#include "reader/odf/odf_document.h"

#include <cstdio>
#include <memory>

#include "reader/document_failure.h"
#include "reader/fast_inflation.h"
#include "reader/odf/odf_table_parser.h"
#include "reader/package/document_file.h"
#include "reader/package/zip_package.h"
#include "reader/xml/xml_stream_parser.h"

namespace {

const char kContentPart[] = "content.xml";

}  // namespace

OdfDocument::OdfDocument(std::string path, std::unique_ptr<ZipPackage> package,
                         uint64_t content_index)
    : path_(std::move(path)), package_(std::move(package)), content_index_(content_index) {}

OdfDocument::OdfDocument(std::string path) : path_(std::move(path)) {}

OdfDocument::~OdfDocument() = default;

void OdfDocument::read_tables(TableVisitor& visitor) {
  if (!package_) return read_flat_file(visitor);
  if (!common_styles_) common_styles_ = OdfTextStyles::read_common(*package_, path_);
  read_inflating_fast(visitor, [&](TableVisitor& into, Inflation inflation) {
    OdfTableParser tables(into, path_, *common_styles_);
    XmlStreamParser parser(tables, path_, kContentPart, XmlReading::kFastFirst,
                           DocumentFormat::kOpenDocument);
    package_->read(
        content_index_, kContentPart,
        [&](const char* data, size_t size) { parser.feed(data, size, false); }, inflation);
    parser.feed(nullptr, 0, true);
  });
}

void OdfDocument::read_flat_file(TableVisitor& visitor) {
  FileHandle file = open_document_file(path_, DocumentFormat::kOpenDocument);
  OdfTableParser tables(visitor, path_);
  XmlStreamParser parser(tables, path_, "", XmlReading::kFastFirst, DocumentFormat::kOpenDocument);
  constexpr size_t kChunk = 64 * 1024;
  std::unique_ptr<char[]> buffer(new char[kChunk]);
  size_t got;
  while ((got = std::fread(buffer.get(), 1, kChunk, file.get())) > 0)
    parser.feed(buffer.get(), got, false);
  if (std::ferror(file.get()))
    throw document_failure(DocumentFormat::kOpenDocument, path_,
                           "A fájl olvasása közben hiba történt.");
  parser.feed(nullptr, 0, true);
}
