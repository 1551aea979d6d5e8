#include "review/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/failure.h"
#include "base/file_error.h"

void write_text_file(const std::string& path, const std::string& text, const std::string& what) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) throw Failure(what + " nem hozható létre: " + path + "\n" + file_error_cause(errno));
  size_t done = 0;
  int error = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // close reports delayed write errors (NFS, quotas); EINTR leaves the descriptor closed on Linux.
  if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  if (error != 0) {
    throw Failure(what + " írása nem sikerült: " + path + "\n" + file_error_cause(error) +
                  "\nA fájl tartalma hiányos lehet.");
  }
}
