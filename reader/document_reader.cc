/*
 * Opens a document in two steps: the path's extension gives the format that failures speak of,
 * then the sniffed content picks the reader. A ZIP is tried as an OpenDocument package and then
 * taken as a Word one; content of no known kind is tried as flat OpenDocument, and what is left is
 * refused.
 */
#include "reader/document_reader.h"

#include <algorithm>
#include <cctype>

#include "reader/document_failure.h"
#include "reader/odf/odf_opening.h"
#include "reader/package/document_file.h"
#include "reader/package/file_sniffing.h"
#include "reader/package/zip_package.h"
#include "reader/word/docx_reader.h"

namespace {

// What the path's name promises; it only chooses the words of a failure.
DocumentFormat format_named_by(const std::string& path) {
  // Stopping at a slash too keeps a directory's dot out: "a.odt/katalogus" has no extension and
  // counts as Word.
  size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return DocumentFormat::kWord;
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "odt" || extension == "ott" || extension == "fodt")
    return DocumentFormat::kOpenDocument;
  return DocumentFormat::kWord;
}

std::unique_ptr<TableDocument> open_zip(const std::string& path, DocumentFormat named_as) {
  auto package = std::make_unique<ZipPackage>(path, named_as);
  // A null result must leave the package in place, since the lines below still use it.
  if (std::unique_ptr<TableDocument> odf = open_odf_package(path, package)) return odf;
  // A .docx named .odt has _rels/.rels, so it passes this check and is read as Word.
  if (named_as == DocumentFormat::kOpenDocument && !package->find("_rels/.rels"))
    throw document_failure(named_as, path,
                           "A fájl ZIP-archívum, de nincs benne OpenDocument szöveges dokumentum "
                           "(hiányzik belőle a mimetype és a META-INF/manifest.xml).",
                           words_of(named_as).choose);
  return std::make_unique<DocxDocument>(path, std::move(package));
}

}  // namespace

std::unique_ptr<TableDocument> open_document(const std::string& path) {
  const DocumentFormat named_as = format_named_by(path);
  // Declared outside the block, whose end destroys the file handle before a reader is given the
  // path.
  FileKind kind;
  {
    FileHandle file = open_document_file(path, named_as);
    kind = sniff_file(file.get());
  }
  if (kind == FileKind::kZip) return open_zip(path, named_as);
  if (kind == FileKind::kOther) {
    if (std::unique_ptr<TableDocument> flat = open_flat_odf(path, named_as)) return flat;
  }
  // No return follows, so this call has to leave by an exception.
  refuse_foreign_file(path, kind, named_as);
}

std::vector<Table> read_document_tables(const std::string& path) {
  std::unique_ptr<TableDocument> document = open_document(path);
  return read_all_tables(*document);
}
