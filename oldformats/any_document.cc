#include "oldformats/any_document.h"

#include <sys/stat.h>

#include <cstdio>

#include "base/failure.h"
#include "oldformats/converted_document.h"
#include "oldformats/office_conversion.h"
#include "oldformats/office_program.h"
#include "oldformats/word97_file.h"
#include "reader/document_reader.h"
#include "reader/package/document_file.h"
#include "reader/package/file_sniffing.h"

const char kInstallOfficeAdvice[] =
    "Ha telepíted a LibreOffice Writert (apt install libreoffice-writer), a program közvetlenül "
    "is be tudja olvasni.";

namespace {

// What the file holds, for a regular file that can be read; anything else (a missing file, a
// pipe, a folder) is the reader's to refuse in its own words.
FileKind kind_of(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return FileKind::kOther;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return FileKind::kOther;
  FileKind kind = sniff_file(file);
  std::fclose(file);
  return kind;
}

// Refuses a compound file that cannot be converted, before LibreOffice is asked.
void refuse_compound_file_by_content(const std::string& path, FileKind kind) {
  const Word97State state = inspect_word97_file(path);
  // Another Office file keeps the reader's refusal; one cut short is told as damaged, since its
  // directory (at its end, as Word and LibreOffice write it) was lost with the WordDocument name.
  if (kind == FileKind::kLegacyOffice && state != Word97State::kDamaged) return;
  switch (state) {
    case Word97State::kEncrypted:
      throw document_failure(DocumentFormat::kWord97, path,
                             "A dokumentum jelszóval védett (titkosított), ezért nem olvasható.",
                             "Nyisd meg a Wordben, szüntesd meg a jelszavas védelmet, és mentsd el "
                             ".docx formátumban.");
    case Word97State::kDamaged:
      throw document_failure(DocumentFormat::kWord97, path,
                             "A fájl sérült: a Word 97-2003 dokumentum szerkezete hiányos vagy "
                             "hibás (például csak egy része került át másoláskor), ezért nem "
                             "alakítható át.",
                             words_of(DocumentFormat::kWord97).resave);
    case Word97State::kPlain:
    case Word97State::kNoWordStream:
    case Word97State::kUnknown:
      break;
  }
}

}  // namespace

std::unique_ptr<TableDocument> open_any_document(const std::string& path,
                                                 const OfficeOptions& options) {
  const FileKind kind = kind_of(path);
  if (kind == FileKind::kLegacyWord || kind == FileKind::kLegacyOffice) {
    refuse_compound_file_by_content(path, kind);
  }
  if (kind != FileKind::kLegacyWord && kind != FileKind::kRtf) return open_document(path);
  const DocumentFormat format =
      kind == FileKind::kRtf ? DocumentFormat::kRtf : DocumentFormat::kWord97;

  const std::string program = find_office_program(options.search_path, options.program_folders);
  if (program.empty()) {
    try {
      refuse_foreign_file(path, kind, DocumentFormat::kWord);
    } catch (const Failure& refusal) {
      throw Failure(std::string(refusal.what()) + "\n" + kInstallOfficeAdvice);
    }
  }
  std::unique_ptr<ScratchFolder> scratch;
  try {
    scratch = std::make_unique<ScratchFolder>();
  } catch (const Failure& failure) {
    throw document_failure(format, path, failure.what());
  }
  std::string docx = convert_to_docx(path, format, program, *scratch, options.time_limit);
  return std::make_unique<ConvertedDocument>(path, format, std::move(scratch), docx);
}

std::vector<Table> read_any_document_tables(const std::string& path,
                                            const OfficeOptions& options) {
  std::unique_ptr<TableDocument> document = open_any_document(path, options);
  return read_all_tables(*document);
}
