/*
 * Opens both files and compares them in chunks of 64 KiB, answering false at the first difference
 * or error.
 */
#include "base/same_contents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/read_up_to.h"

namespace {

constexpr size_t kChunk = 1 << 16;

bool same_open_contents(int a, int b) {
  struct stat sa, sb;
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
  // Different sizes settle the answer without reading a byte.
  if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size) return false;
  std::vector<char> ba(kChunk), bb(kChunk);
  for (;;) {
    // read_up_to comes back short only at the end, so both chunks start at the same offset, and
    // unequal counts mean that a file changed its length meanwhile.
    ssize_t na = read_up_to(a, ba.data(), kChunk);
    ssize_t nb = read_up_to(b, bb.data(), kChunk);
    if (na < 0 || nb < 0 || na != nb) return false;
    if (na == 0) return true;
    if (std::memcmp(ba.data(), bb.data(), static_cast<size_t>(na)) != 0) return false;
  }
}

}  // namespace

bool same_file_contents(const std::string& a, const std::string& b) {
  // Non-blocking, so that a named pipe put in a picture's place cannot hold the caller up.
  int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  int fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  bool same = fa >= 0 && fb >= 0 && same_open_contents(fa, fb);
  if (fa >= 0) ::close(fa);
  if (fb >= 0) ::close(fb);
  return same;
}
