#ifndef PELKOR_UPLOAD_LOCAL_PICTURE_H_
#define PELKOR_UPLOAD_LOCAL_PICTURE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/failure.h"

// A picture of the cover folder, open for sending. Its failures are this type, so that the upload
// can tell a picture that cannot be read (that one is left out) from a server that stopped
// taking files (the upload ends).
class LocalPictureFailure : public Failure {
 public:
  using Failure::Failure;
};

class LocalPicture {
 public:
  // Opens the file; fails when it cannot be read or is not a regular file.
  explicit LocalPicture(const std::string& path);
  ~LocalPicture();
  LocalPicture(const LocalPicture&) = delete;
  LocalPicture& operator=(const LocalPicture&) = delete;

  uint64_t size() const { return size_; }
  int64_t modified() const { return modified_; }
  // Up to `capacity` bytes of what follows, 0 at the end.
  size_t read(char* buffer, size_t capacity);

 private:
  std::string path_;
  int fd_ = -1;
  uint64_t size_ = 0;
  int64_t modified_ = 0;
};

#endif  // PELKOR_UPLOAD_LOCAL_PICTURE_H_
