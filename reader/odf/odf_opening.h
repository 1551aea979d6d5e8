#ifndef PELKOR_READER_ODF_ODF_OPENING_H_
#define PELKOR_READER_ODF_ODF_OPENING_H_

#include <memory>
#include <string>

#include "reader/document_failure.h"
#include "reader/table_document.h"

class ZipPackage;

// Recognizes an OpenDocument text by its content, whatever the file is called.

// The OpenDocument text in `package`, the document at `path`. The package says what it is in its
// mimetype entry or, lacking a usable one, in its manifest's entry for "/". Nothing, with
// `package` left as it is, when it says neither: it is no OpenDocument package. Refuses other
// kinds of office document naming what they are, encrypted documents saying what to do, and
// packages without content.xml.
std::unique_ptr<TableDocument> open_odf_package(const std::string& path,
                                                std::unique_ptr<ZipPackage>& package);

// The flat OpenDocument text at `path`, a file that is no package: XML whose root is
// office:document with a text office:mimetype. Nothing when the file is not such XML. Refuses
// flat files of other kinds. XML that fails before its root (a DOCTYPE, broken markup) is refused
// when its first bytes speak of OpenDocument or the file's name does (`named_as`); otherwise it
// is left to the caller to say what the file is not.
std::unique_ptr<TableDocument> open_flat_odf(const std::string& path, DocumentFormat named_as);

#endif  // PELKOR_READER_ODF_ODF_OPENING_H_
