#ifndef PELKOR_OLDFORMATS_WORD97_FILE_H_
#define PELKOR_OLDFORMATS_WORD97_FILE_H_

#include <string>

// What a compound file and the file information block of its Word document say before
// LibreOffice is asked: a password-protected document can only fail there, and a broken one
// (most often a file cut short in copying) fails with a clearer word here. Only what is certain
// is told; a file this look does not follow (its stream in the mini stream, say) is kUnknown, and
// LibreOffice decides.
enum class Word97State {
  kPlain,         // the WordDocument stream is whole and starts with a file information block
  kEncrypted,     // the block's fEncrypted flag is set: a password opens it
  kDamaged,       // the header, the directory, the allocation table, the WordDocument stream or
                  // its block is broken or lies beyond the end of the file
  kNoWordStream,  // a sound directory without a WordDocument stream: another Office file
  kUnknown,
};

// Looks at the compound file at `path`. Reads a bounded number of sectors, whatever loops or
// lengths the file claims.
Word97State inspect_word97_file(const std::string& path);

#endif  // PELKOR_OLDFORMATS_WORD97_FILE_H_
