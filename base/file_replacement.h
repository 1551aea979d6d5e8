#ifndef PELKOR_BASE_FILE_REPLACEMENT_H_
#define PELKOR_BASE_FILE_REPLACEMENT_H_

#include <string>
#include <string_view>

// Writes a file whole or not at all. The text goes into a new file beside the target, which is
// flushed to the disk and renamed over the target only when complete: a full disk, a quota or a
// dropped network mount leaves the old file as it was, and no temporary file behind.
//
// An existing file keeps its permission bits (and its owner and group where this process may set
// them). A name that is a symbolic link replaces the file the link points to and keeps the link.
// Some outputs are written in place, as a plain create-or-empty and write, since replacing them
// would change what they are: anything that is not a regular file (/dev/stdout, a pipe, a
// device), a file with several hard links, and a writable file in a folder where no new file can
// be made.
//
// Failures are Failure texts that start with `what`, the file's role ("Az XML fájl"), and name the
// path as given:
//   "{what} nem hozható létre: {path}\n{cause}" when the file cannot be made or opened;
//   "{what} írása nem sikerült: {path}\n{cause}\n{outcome}" after that, where the outcome is
//   "A korábbi fájl változatlan maradt." or, for a new file, "A fájl nem jött létre."; an output
//   written in place may be cut short: "A fájl tartalma hiányos lehet."
class FileReplacement {
 public:
  // Opens the temporary file (or the target, when it is written in place).
  FileReplacement(const std::string& path, const std::string& what);
  // Without commit(), the temporary file is removed and the target stays as it was.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void write(std::string_view text);
  // Flushes the text to the disk and puts it in the target's place.
  void commit();

 private:
  [[noreturn]] void fail_create(int error);
  [[noreturn]] void fail_write(int error);
  void open_in_place();
  void discard();

  std::string path_;    // as given, for the failure texts
  std::string what_;
  std::string target_;  // the file that a commit replaces; empty when written in place
  std::string temp_;    // the temporary file beside it
  bool had_old_file_ = false;  // a replacement of a file that exists, not a new one
  int fd_ = -1;
};

// The whole content of the file at `path`, replaced as above.
void replace_file_contents(const std::string& path, std::string_view text,
                           const std::string& what);

#endif  // PELKOR_BASE_FILE_REPLACEMENT_H_
