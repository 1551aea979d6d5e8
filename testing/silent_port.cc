/*
 * Binds a listener to a port the kernel picks, reads the number back, and crowds its queue with
 * connections that stay open until the destructor.
 */
#include "testing/silent_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "testing/loopback_socket.h"

SilentPort::SilentPort() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback_address(0);
  socklen_t size = sizeof address;
  // A queue of one, never accepted from.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener_, 0) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("no silent port on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  // Linux still queues one finished connection with a backlog of 0, so three fillers are more than
  // enough.
  for (int i = 0; i < 3; ++i) {
    // Non-blocking, because a filler that finds the queue full would otherwise hold up the
    // constructor in connect.
    int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fillers_.push_back(filler);
  }
  // The handshakes of the fillers take a moment even on the loopback.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

SilentPort::~SilentPort() {
  for (int filler : fillers_) ::close(filler);
  ::close(listener_);
}
