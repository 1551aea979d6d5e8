/*
 * Resolves the host and tries its addresses in turn against one shared deadline, so a slow address
 * leaves less time for the next. Each attempt starts non-blocking, which lets it wait in short
 * slices and look at the cancel flag, and yields either a connected blocking socket or an error
 * number. The error of the last attempt decides which Failure the user reads.
 */
#include "upload/tcp_connect.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "base/failure.h"
#include "upload/connection_texts.h"

namespace {

using Clock = std::chrono::steady_clock;

// How soon a cancel is seen while connecting.
constexpr int kCancelLookMs = 100;

// 0 when connected, else the error number; ETIMEDOUT when the deadline passed, ECANCELED when
// `cancel` turned true.
int connect_one(const addrinfo& info, Clock::time_point deadline, const std::atomic<bool>* cancel,
                int& fd) {
  fd = ::socket(info.ai_family, info.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, info.ai_protocol);
  // Nothing to close here; the caller goes on to the next address, as when the system lacks this
  // address family.
  if (fd < 0) return errno;
  int error = 0;
  if (::connect(fd, info.ai_addr, info.ai_addrlen) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      // Set ahead of the loop, so that running out of time needs no assignment of its own.
      error = ETIMEDOUT;
      for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        if (cancel != nullptr && cancel->load()) {
          error = ECANCELED;
          break;
        }
        pollfd waiting{fd, POLLOUT, 0};
        int slice = static_cast<int>(left.count());
        // With 250 ms left and a cancel flag, the waits are 100, 100 and 50 ms; without a flag,
        // one wait of 250 ms.
        if (cancel != nullptr) slice = std::min(slice, kCancelLookMs);
        int ready = ::poll(&waiting, 1, slice);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;
        // A failed connect also makes the socket writable, so SO_ERROR tells the two apart: 0 when
        // connected, otherwise a number such as ECONNREFUSED.
        if (ready > 0) {
          socklen_t size = sizeof error;
          if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        }
        break;
      }
    }
  }
  if (error == 0) {
    int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // libssh sets this only on the sockets it opens itself. Without it the tail of every write
    // that fills more than one packet waits for the acknowledgement of the packet before.
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return 0;
  }
  ::close(fd);
  fd = -1;
  return error;
}

}  // namespace

int tcp_connect(const SiteAddress& address, int timeout_seconds,
                const std::atomic<bool>* cancel) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* found = nullptr;
  std::string port = std::to_string(address.port);
  int resolved = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
  if (resolved == EAI_NONAME || resolved == EAI_NODATA || resolved == EAI_FAIL ||
      resolved == EAI_AGAIN) {
    throw Failure(unknown_host_text(address));
  }
  if (resolved != 0) throw Failure(unreachable_text(address, ::gai_strerror(resolved)));
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeout_seconds);
  int error = ETIMEDOUT;
  for (addrinfo* info = found; info != nullptr; info = info->ai_next) {
    int fd;
    error = connect_one(*info, deadline, cancel, fd);
    if (error == 0) {
      ::freeaddrinfo(found);
      return fd;
    }
    // Other errors move on to the next address: a host refusing on IPv6 may still answer on IPv4.
    if (error == ECANCELED || Clock::now() >= deadline) break;
  }
  ::freeaddrinfo(found);
  if (error == ECANCELED) throw Failure(cancelled_connect_text());
  if (error == ECONNREFUSED) throw Failure(refused_text(address));
  if (error == ETIMEDOUT) throw Failure(timed_out_text(address, timeout_seconds));
  if (error == ENETUNREACH) throw Failure(unreachable_text(address, "a hálózat nem érhető el"));
  if (error == EHOSTUNREACH) throw Failure(unreachable_text(address, "a gép nem érhető el"));
  throw Failure(unreachable_text(address, std::string("rendszerhiba: ") + std::strerror(error)));
}
