#ifndef PELKOR_READER_PACKAGE_FILE_SNIFFING_H_
#define PELKOR_READER_PACKAGE_FILE_SNIFFING_H_

#include <cstdio>

// What a file holds, told from its bytes alone, so that a document that is no .docx can be
// refused with a message that says what it is instead.
enum class FileKind {
  kEmpty,
  kZip,                // starts like a zip; whether it is a good one is libzip's to say
  kEncryptedOffice,    // a compound file holding an EncryptedPackage: a password-protected .docx
  kLegacyWord,         // a compound file with a WordDocument stream: Word 97-2003 (.doc)
  kLegacyOffice,       // another compound file (an old Excel or PowerPoint file, say)
  kRtf,
  kOther,
};

// Reads `file` from its start; the position afterwards is unspecified.
FileKind sniff_file(std::FILE* file);

#endif  // PELKOR_READER_PACKAGE_FILE_SNIFFING_H_
