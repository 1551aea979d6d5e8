/*
 * Copies a file in chunks to a target it creates itself, and removes that target again when
 * reading, writing or closing fails. Errors travel as errno until fail_copy turns them into a
 * Failure.
 */
#include "review/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/failure.h"
#include "base/file_error.h"
#include "base/read_up_to.h"

namespace {

const size_t kChunk = 1 << 16;

// Closes the descriptor when the scope ends, also when a failure passes through.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Hands over the descriptor and leaves -1, so the destructor does not close it a second time.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// write may take fewer bytes than asked, so the loop goes on from where it stopped.
bool write_full(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      // A write of 0 bytes sets no errno, and the caller needs one to report.
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

[[noreturn]] void fail_copy(const std::string& source, const std::string& target, int error) {
  throw Failure("A kép másolása nem sikerült: " + source + " -> " + target + "\n" +
                file_error_cause(error));
}

}  // namespace

void copy_file_exclusive(const std::string& source, const std::string& target) {
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) fail_copy(source, target, errno);
  Fd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  // The target is not removed here: with O_EXCL the open also fails when the file already exists,
  // and that file is not ours.
  if (out.get() < 0) fail_copy(source, target, errno);
  std::vector<char> buffer(kChunk);
  for (;;) {
    ssize_t n = read_up_to(in.get(), buffer.data(), kChunk);
    if (n == 0) break;
    if (n < 0 || !write_full(out.get(), buffer.data(), static_cast<size_t>(n))) {
      // Saved first, because close and unlink may overwrite errno.
      int error = errno;
      ::close(out.release());
      ::unlink(target.c_str());
      fail_copy(source, target, error);
    }
  }
  // Some file systems report a failed write only at close, so the result counts.
  if (::close(out.release()) != 0 && errno != EINTR) {
    int error = errno;
    ::unlink(target.c_str());
    fail_copy(source, target, error);
  }
}
