/*
 * Calls read for the rest of the buffer until it is full or read returns 0, the end.
 */
#include "base/read_up_to.h"

#include <unistd.h>

#include <cerrno>

ssize_t read_up_to(int fd, char* buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}
