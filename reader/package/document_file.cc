/*
 * Guards the way from a path to a readable stream and words the failures for the user, with advice
 * where there is some. Opening looks at what stands at the path first and learns of missing read
 * permission last, by trying. Once the bytes have been classified and no reader takes them, the
 * second function picks the refusal; every path through it ends in a throw, as its noreturn mark
 * demands.
 */
#include "reader/package/document_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

const char kSaveAsDocxAdvice[] = "Nyisd meg a Wordben, és mentsd el .docx formátumban.";

// The error number comes in as an argument, so errno is read before the calls made here can change
// it.
Failure system_failure(DocumentFormat format, const std::string& path, int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      // ENOTDIR means that a step on the way is no folder, as in a.docx/b.docx, so for the user
      // that file is missing too.
      return document_failure(format, path, "A fájl nem található.",
                              "Ellenőrizd a fájl nevét és helyét.");
    case EACCES:
    case EPERM:
      return document_failure(format, path, "Nincs jogosultságod a fájl olvasásához.");
    default:
      return document_failure(format, path,
                              std::string("A fájl nem olvasható (") + std::strerror(error) + ").");
  }
}

}  // namespace

FileHandle open_document_file(const std::string& path, DocumentFormat format) {
  struct stat info;
  // stat follows symbolic links, so a link is judged by what it points to.
  if (::stat(path.c_str(), &info) != 0) throw system_failure(format, path, errno);
  const char* choose = words_of(format).choose;
  // On Linux fopen can open a folder for reading and only the first read fails, so folders are
  // caught here.
  if (S_ISDIR(info.st_mode)) throw document_failure(format, path, "Ez egy mappa, nem fájl.", choose);
  // A pipe or a device could block the reader for ever.
  if (!S_ISREG(info.st_mode))
    throw document_failure(format, path,
                           "Ez nem közönséges fájl (hanem például eszköz vagy csővezeték).",
                           choose);
  // stat needs no read permission on the file itself, so a lack of it shows only here.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw system_failure(format, path, errno);
  return {file, std::fclose};
}

void refuse_foreign_file(const std::string& path, FileKind kind, DocumentFormat format) {
  const char* choose_docx = words_of(DocumentFormat::kWord).choose;
  switch (kind) {
    case FileKind::kEmpty:
      // Without bytes there is nothing to tell a format by, so the caller's format words the
      // message.
      throw document_failure(format, path, "A fájl üres (0 bájt), nincs benne dokumentum.");
    // What the bytes tell is a Word or other Microsoft Office file, whatever its name.
    case FileKind::kEncryptedOffice:
      throw docx_failure(path, "A dokumentum jelszóval védett (titkosított), ezért nem olvasható.",
                         "Nyisd meg a Wordben, szüntesd meg a jelszavas védelmet, és mentsd el "
                         "újra .docx formátumban.");
    case FileKind::kLegacyWord:
      throw document_failure(DocumentFormat::kWord97, path,
                             "Ez egy régi, Word 97-2003 formátumú (.doc) dokumentum; a program "
                             "csak .docx és .odt fájlt tud olvasni.",
                             kSaveAsDocxAdvice);
    case FileKind::kLegacyOffice:
      throw docx_failure(path, "A fájl régi, bináris Office-formátumú, de nem Word dokumentum.",
                         choose_docx);
    case FileKind::kRtf:
      throw document_failure(DocumentFormat::kRtf, path,
                             "Ez egy RTF formátumú fájl, nem .docx dokumentum.",
                             kSaveAsDocxAdvice);
    // Neither kind settles the wording, so `format` decides below: kOther with kOpenDocument gets
    // the .odt text, with kWord the .docx text.
    case FileKind::kZip:
    case FileKind::kOther:
      break;
  }
  if (format == DocumentFormat::kOpenDocument)
    throw document_failure(format, path,
                           "A fájl nem OpenDocument szöveges dokumentum: a tartalma nem .odt "
                           "csomag és nem .fodt fájl (hanem például egyszerű szöveg vagy más "
                           "formátum).",
                           words_of(format).choose);
  throw docx_failure(path,
                     "A fájl nem Word dokumentum: a tartalma nem .docx csomag (hanem például "
                     "egyszerű szöveg vagy más formátum).",
                     choose_docx);
}
