/*
 * Opens a picture once and takes its size and time from that same descriptor, which read() then
 * drains front to back until the destructor closes it.
 */
#include "upload/local_picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_error.h"

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
  throw LocalPictureFailure("A kép nem olvasható: " + path + "\n" + file_read_error_cause(error));
}

}  // namespace

LocalPicture::LocalPicture(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) fail(path, errno);
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    // close() may overwrite errno, so the cause is kept first. The destructor does not run when
    // the constructor throws, hence the close by hand.
    int error = errno;
    ::close(fd_);
    fail(path, error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd_);
    throw LocalPictureFailure("A kép nem olvasható: " + path + "\nnem közönséges fájl.");
  }
  size_ = static_cast<uint64_t>(st.st_size);
  modified_ = st.st_mtim.tv_sec;
}

LocalPicture::~LocalPicture() {
  if (fd_ >= 0) ::close(fd_);
}

size_t LocalPicture::read(char* buffer, size_t capacity) {
  for (;;) {
    ssize_t n = ::read(fd_, buffer, capacity);
    if (n >= 0) return static_cast<size_t>(n);
    // A signal that interrupts the read before any byte came is no failure: the loop asks again.
    if (errno != EINTR) fail(path_, errno);
  }
}
