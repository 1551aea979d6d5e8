#include "reader/word/docx_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "reader/docx_failure.h"
#include "reader/package/file_sniffing.h"
#include "reader/package/package_relationships.h"
#include "reader/package/part_name.h"
#include "reader/word/word_table_parser.h"
#include "reader/xml/xml_stream_parser.h"
#include "reader/package/zip_package.h"

namespace {

const char kChooseDocxAdvice[] = "Válaszd ki a könyvek táblázatait tartalmazó .docx fájlt.";
const char kSaveAsDocxAdvice[] = "Nyisd meg a Wordben, és mentsd el .docx formátumban.";

Failure system_failure(const std::string& path, int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return docx_failure(path, "A fájl nem található.", "Ellenőrizd a fájl nevét és helyét.");
    case EACCES:
    case EPERM:
      return docx_failure(path, "Nincs jogosultságod a fájl olvasásához.");
    default:
      return docx_failure(path, std::string("A fájl nem olvasható (") + std::strerror(error) + ").");
  }
}

// Opens the file for sniffing, telling apart the ways in which a path can fail to be a file.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> open_regular_file(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) throw system_failure(path, errno);
  if (S_ISDIR(info.st_mode))
    throw docx_failure(path, "Ez egy mappa, nem fájl.", kChooseDocxAdvice);
  // A pipe or a device could block the reader for ever.
  if (!S_ISREG(info.st_mode))
    throw docx_failure(path, "Ez nem közönséges fájl (hanem például eszköz vagy csővezeték).",
                       kChooseDocxAdvice);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw system_failure(path, errno);
  return {file, std::fclose};
}

// Refuses every file that is not a zip, naming what it is where that can be told.
void check_is_zip(const std::string& path) {
  auto file = open_regular_file(path);
  switch (sniff_file(file.get())) {
    case FileKind::kZip:
      return;
    case FileKind::kEmpty:
      throw docx_failure(path, "A fájl üres (0 bájt), nincs benne dokumentum.");
    case FileKind::kEncryptedOffice:
      throw docx_failure(path, "A dokumentum jelszóval védett (titkosított), ezért nem olvasható.",
                         "Nyisd meg a Wordben, szüntesd meg a jelszavas védelmet, és mentsd el "
                         "újra .docx formátumban.");
    case FileKind::kLegacyWord:
      throw docx_failure(path,
                         "Ez egy régi, Word 97-2003 formátumú (.doc) dokumentum; a program csak "
                         ".docx fájlt tud olvasni.",
                         kSaveAsDocxAdvice);
    case FileKind::kLegacyOffice:
      throw docx_failure(path, "A fájl régi, bináris Office-formátumú, de nem Word dokumentum.",
                         kChooseDocxAdvice);
    case FileKind::kRtf:
      throw docx_failure(path, "Ez egy RTF formátumú fájl, nem .docx dokumentum.", kSaveAsDocxAdvice);
    case FileKind::kOther:
      break;
  }
  throw docx_failure(path,
                     "A fájl nem Word dokumentum: a tartalma nem .docx csomag (hanem például "
                     "egyszerű szöveg vagy más formátum).",
                     kChooseDocxAdvice);
}

}  // namespace

struct DocxDocument::Impl {
  std::string path;
  std::unique_ptr<ZipPackage> package;
  std::string main_part;
  uint64_t main_part_index = 0;
};

DocxDocument::DocxDocument(const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  check_is_zip(path);
  impl_->package = std::make_unique<ZipPackage>(path);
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
  WordTableParser tables(visitor, impl_->path);
  XmlStreamParser parser(tables, impl_->path, impl_->main_part);
  impl_->package->read(impl_->main_part_index, impl_->main_part,
                       [&](const char* data, size_t size) { parser.feed(data, size, false); });
  parser.feed(nullptr, 0, true);
}

namespace {

class TableCollector : public TableVisitor {
 public:
  void begin_table() override { tables.emplace_back(); }
  void row(const Row& cells) override { tables.back().push_back(cells); }
  void end_table() override {}

  std::vector<Table> tables;
};

}  // namespace

std::vector<Table> read_docx_tables(const std::string& path) {
  DocxDocument document(path);
  TableCollector collector;
  document.read_tables(collector);
  return collector.tables;
}
