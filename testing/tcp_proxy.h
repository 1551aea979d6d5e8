#ifndef PELKOR_TESTING_TCP_PROXY_H_
#define PELKOR_TESTING_TCP_PROXY_H_

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// A bad network between a client and a server the test started: a TCP proxy on 127.0.0.1 that
// forwards to 127.0.0.1:`target_port` until told to stop forwarding (as a dropped Wi-Fi or a
// NAT that forgot the connection, without a reset) or to let the server's bytes trickle through
// one at a time; or that cuts one connection of several, refuses more than a few at once, or
// sends the next ones to another server. It runs on a thread of the test and ends with it; every
// wait in it is bounded.
class TcpProxy {
 public:
  enum class Mode { kForward, kStall, kDrip };

  explicit TcpProxy(int target_port);
  ~TcpProxy();
  TcpProxy(const TcpProxy&) = delete;
  TcpProxy& operator=(const TcpProxy&) = delete;

  int port() const { return port_; }
  void set_mode(Mode mode) { mode_ = mode; }
  // In kDrip, one byte from the server every this many milliseconds.
  void set_drip_interval_ms(int ms) { drip_ms_ = ms; }
  // Connections made from now on go to this port of 127.0.0.1.
  void set_target_port(int port) { target_port_ = port; }
  // A connection beyond this many open ones is closed at once, as a server that takes no more.
  void set_most_connections(int count) { most_connections_ = count; }
  // Cuts, both ways at once, the connection that has carried the most bytes from the client.
  void cut_busiest();
  // How many connections were refused by set_most_connections().
  int refused() const { return refused_; }
  // How many connections were taken and forwarded, from the start.
  int accepted() const { return accepted_; }

  // Connections after the first `kept` go to 127.0.0.1:`port` instead: another server put behind
  // the same address once the client has had its first look.
  void redirect_after(int kept, int port) {
    kept_ = kept;
    later_port_ = port;
  }

 private:
  struct Link {
    std::atomic<uint64_t> from_client{0};
    std::atomic<bool> cut{false};
  };

  void accept_loop();
  void pump(int client, int target_port, Link& link);

  std::atomic<int> target_port_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<Mode> mode_{Mode::kForward};
  std::atomic<int> drip_ms_{1000};
  std::atomic<int> kept_{-1};
  std::atomic<int> later_port_{0};
  std::atomic<int> accepted_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<int> most_connections_{1 << 30};
  std::atomic<int> open_{0};
  std::atomic<int> refused_{0};
  std::mutex links_mutex_;
  std::deque<Link> links_;
  std::thread acceptor_;
  std::vector<std::thread> pumps_;
};

#endif  // PELKOR_TESTING_TCP_PROXY_H_
