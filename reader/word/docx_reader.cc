#include "reader/word/docx_reader.h"

#include <memory>

#include "reader/document_failure.h"
#include "reader/fast_inflation.h"
#include "reader/package/document_file.h"
#include "reader/package/package_relationships.h"
#include "reader/package/part_name.h"
#include "reader/package/zip_package.h"
#include "reader/word/word_styles.h"
#include "reader/word/word_table_parser.h"
#include "reader/xml/xml_stream_parser.h"

namespace {

const char kChooseDocxAdvice[] = "Válaszd ki a könyvek táblázatait tartalmazó .docx fájlt.";

// The package at `path`, after refusing every file that is not a zip, naming what it is where
// that can be told.
std::unique_ptr<ZipPackage> open_word_package(const std::string& path) {
  {
    FileHandle file = open_document_file(path, DocumentFormat::kWord);
    FileKind kind = sniff_file(file.get());
    if (kind != FileKind::kZip) refuse_foreign_file(path, kind, DocumentFormat::kWord);
  }
  return std::make_unique<ZipPackage>(path);
}

}  // namespace

struct DocxDocument::Impl {
  std::string path;
  std::unique_ptr<ZipPackage> package;
  std::string main_part;
  uint64_t main_part_index = 0;
  std::optional<WordStyles> styles;  // read with the first reading of the tables
};

DocxDocument::DocxDocument(const std::string& path)
    : DocxDocument(path, open_word_package(path)) {}

DocxDocument::DocxDocument(const std::string& path, std::unique_ptr<ZipPackage> package)
    : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  impl_->package = std::move(package);
  // From here on the package's failures speak of a Word document, whatever its name promised.
  impl_->package->set_format(DocumentFormat::kWord);
  // The main part is whatever the package's officeDocument relationship names; Word itself
  // writes word/document.xml, but other programs choose other names.
  std::optional<std::string> target = find_main_part_target(*impl_->package, path);
  if (!target)
    throw docx_failure(path,
                       "A fájl ZIP-archívum, de nincs benne Word dokumentum (hiányzik belőle "
                       "a dokumentumra mutató officeDocument kapcsolat).",
                       kChooseDocxAdvice);
  impl_->main_part = resolve_package_target(*target);
  std::optional<uint64_t> index;
  if (!impl_->main_part.empty()) index = impl_->package->find(impl_->main_part);
  if (!index)
    throw docx_failure(path,
                       "A dokumentum sérült: hiányzik a fő része (" +
                           (impl_->main_part.empty() ? *target : impl_->main_part) + ").",
                       kResaveAdvice);
  impl_->main_part_index = *index;
}

DocxDocument::~DocxDocument() = default;

void DocxDocument::read_tables(TableVisitor& visitor) {
  if (!impl_->styles) {
    impl_->styles = WordStyles::read(*impl_->package, impl_->path, impl_->main_part);
  }
  read_inflating_fast(visitor, [&](TableVisitor& into, Inflation inflation) {
    WordTableParser tables(into, impl_->path, *impl_->styles);
    XmlStreamParser parser(tables, impl_->path, impl_->main_part);
    impl_->package->read(
        impl_->main_part_index, impl_->main_part,
        [&](const char* data, size_t size) { parser.feed(data, size, false); }, inflation);
    parser.feed(nullptr, 0, true);
  });
}

std::vector<Table> read_docx_tables(const std::string& path) {
  DocxDocument document(path);
  return read_all_tables(document);
}
