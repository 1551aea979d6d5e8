/*
 * Passes TCP connections on to a target port and can stall them, slow them to single bytes or cut
 * them while they run. One acceptor thread takes connections and starts a pump thread for each,
 * which moves both directions. Other threads steer them through shared members, which the loops
 * look at again after each wait of at most kLookMs.
 */
#include "testing/tcp_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "testing/loopback_socket.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often the loops look at the proxy's mode and whether it stops.
constexpr int kLookMs = 20;

}  // namespace

TcpProxy::TcpProxy(int target_port) : target_port_(target_port) {
  listener_ = listen_on_loopback(port_);
  acceptor_ = std::thread([this] { accept_loop(); });
}

TcpProxy::~TcpProxy() {
  stopping_ = true;
  // The acceptor goes first: it alone adds to pumps_, so the list can no longer grow while the
  // pumps are joined.
  acceptor_.join();
  for (std::thread& pump : pumps_) pump.join();
  ::close(listener_);
}

void TcpProxy::accept_loop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, kLookMs) <= 0) continue;
    int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // A client over the limit sees its connection made and then closed at once; it counts in
    // refused_ and not in accepted_.
    if (open_ >= most_connections_) {
      ++refused_;
      ::close(client);
      continue;
    }
    ++open_;
    // The target is chosen once per connection. With kept_ at 2 the first two go to target_port_
    // and later ones to later_port_; a negative kept_ turns the switch off.
    const int target = kept_ >= 0 && accepted_ >= kept_ ? later_port_.load() : target_port_.load();
    ++accepted_;
    Link* link;
    {
      std::lock_guard<std::mutex> lock(links_mutex_);
      // The pump uses this pointer without the lock for as long as the connection lives, so links_
      // must be a container that does not move its elements when it grows.
      link = &links_.emplace_back();
    }
    pumps_.emplace_back([this, client, link, target] {
      pump(client, target, *link);
      --open_;
    });
  }
}

void TcpProxy::cut_busiest() {
  std::lock_guard<std::mutex> lock(links_mutex_);
  Link* busiest = nullptr;
  for (Link& link : links_) {
    // Links already cut are passed over, so a second call takes the next one. Among equals the
    // earliest wins: with 10, 50 and 50 bytes the second link is cut, then the third.
    if (!link.cut && (busiest == nullptr || link.from_client > busiest->from_client)) {
      busiest = &link;
    }
  }
  if (busiest != nullptr) busiest->cut = true;
}

// Both directions of one connection, until either side closes or the proxy stops.
void TcpProxy::pump(int client, int target_port, Link& link) {
  int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in target = loopback_address(target_port);
  if (::connect(server, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
    ::close(server);
    ::close(client);
    return;
  }
  // So that a side that stopped reading cannot hold the proxy's thread.
  bound_socket_waits(client, 1);
  bound_socket_waits(server, 1);
  std::string from_server;  // held back while dripping
  Clock::time_point next_drip = Clock::now();
  char buffer[64 * 1024];
  bool open = true;
  while (open && !stopping_ && !link.cut) {
    Mode mode = mode_;
    if (mode == Mode::kStall) {
      ::poll(nullptr, 0, kLookMs);
      continue;
    }
    pollfd waiting[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    if (::poll(waiting, 2, kLookMs) < 0) break;
    // A stall that came during the wait holds what came with it too.
    if (mode_ == Mode::kStall) continue;
    // A hang-up or an error is read as well, since recv then reports the end and closes the loop.
    if (waiting[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      open = n > 0 && send_all(server, std::string_view(buffer, static_cast<size_t>(n)));
      if (n > 0) link.from_client += static_cast<uint64_t>(n);
    }
    if (open && (waiting[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
      if (n <= 0) {
        open = false;
      } else if (mode == Mode::kDrip) {
        from_server.append(buffer, static_cast<size_t>(n));
      } else {
        open = send_all(client, std::string_view(buffer, static_cast<size_t>(n)));
      }
    }
    // At most one byte leaves per round, and the next is due drip_ms_ later; at 100 ms, five bytes
    // take 400 ms or more.
    if (open && !from_server.empty() && Clock::now() >= next_drip) {
      open = send_all(client, std::string_view(from_server).substr(0, 1));
      from_server.erase(0, 1);
      next_drip = Clock::now() + std::chrono::milliseconds(drip_ms_.load());
    }
    if (open && mode == Mode::kForward && !from_server.empty()) {
      open = send_all(client, from_server);
      from_server.clear();
    }
  }
  // A cut connection ends with a reset, as when a router drops it, not with a goodbye.
  if (link.cut) {
    // Lingering for zero seconds makes close() drop unsent data and send a reset.
    linger reset{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::setsockopt(server, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  }
  ::close(server);
  ::close(client);
}
