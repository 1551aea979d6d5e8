// A line to a hosting server, for timing the upload on one machine whose kernel has no netem:
//   pelkor_latency_proxy [--limit SECONDS] DELAY_MS PORT[-LAST_PORT]...
// Listens on 127.0.0.2 on every port given and forwards each connection to the same port on
// 127.0.0.1, holding every chunk DELAY_MS milliseconds in each direction and keeping the order,
// end of stream included. FTP's passive data connections pass it too when the server announces
// 127.0.0.2 and its passive ports are among those given. Prints "ready" once it listens; on
// SIGTERM or SIGINT it prints what passed and ends (at the latest after --limit, 3600 s, or when
// its parent ends).
//
// What passed counts "exchanges": on each connection, every time data starts to flow from the
// client after data from the server (and the first time). A client that waits for each answer
// before its next request makes one exchange per request, so at DELAY_MS each costs it two
// delays; requests sent without waiting share one.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "delayed_link.h"

namespace {

volatile sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }

struct Listener {
  int fd;
  int port;
};

struct Totals {
  uint64_t connections = 0, refused = 0, up = 0, down = 0, exchanges = 0;

  void add(const DelayedLink& link) {
    up += link.up.bytes;
    down += link.down.bytes;
    exchanges += link.exchanges;
  }
};

void nonblocking_nodelay(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

sockaddr_in address(const char* ip, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, ip, &a.sin_addr);
  return a;
}

int listen_on(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = address("127.0.0.2", port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0) {
    std::fprintf(stderr, "pelkor_latency_proxy: 127.0.0.2:%d: %s\n", port, std::strerror(errno));
    std::exit(1);
  }
  ::fcntl(fd, F_SETFL, O_NONBLOCK);
  return fd;
}

// Loopback connects at once or not at all, so a blocking connect does not stall the others.
int connect_to(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = address("127.0.0.1", port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void add_ports(const char* text, std::vector<int>& ports) {
  int first = 0, last = 0;
  if (std::sscanf(text, "%d-%d", &first, &last) == 1) last = first;
  if (first <= 0 || last < first || last > 65535) {
    std::fprintf(stderr, "pelkor_latency_proxy: not a port or range: %s\n", text);
    std::exit(2);
  }
  for (int port = first; port <= last; ++port) ports.push_back(port);
}

void accept_on(const Listener& l, std::list<DelayedLink>& links, Totals& totals) {
  int client = ::accept4(l.fd, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  int server = connect_to(l.port);
  if (server < 0) {
    ++totals.refused;
    ::close(client);
    return;
  }
  ++totals.connections;
  nonblocking_nodelay(client);
  nonblocking_nodelay(server);
  links.emplace_back(client, server);
}

}  // namespace

int main(int argc, char** argv) {
  int limit = 3600;
  int arg = 1;
  if (argc > 2 && std::string(argv[1]) == "--limit") {
    limit = std::atoi(argv[2]);
    arg = 3;
  }
  if (argc - arg < 2) {
    std::fprintf(stderr, "usage: pelkor_latency_proxy [--limit SECONDS] DELAY_MS PORT[-LAST]...\n");
    return 2;
  }
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  struct sigaction action {};
  action.sa_handler = on_signal;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  Clock::duration delay = std::chrono::milliseconds(std::atoi(argv[arg]));
  Clock::time_point end = Clock::now() + std::chrono::seconds(limit);

  std::vector<int> ports;
  for (int i = arg + 1; i < argc; ++i) add_ports(argv[i], ports);
  std::vector<Listener> listeners;
  for (int port : ports) listeners.push_back({listen_on(port), port});
  std::printf("ready\n");
  std::fflush(stdout);

  std::list<DelayedLink> links;
  Totals totals;
  std::vector<pollfd> fds;
  while (!g_stop && Clock::now() < end) {
    // Poll entries: the listeners, then two per link (client, server), in list order. An entry
    // without events is left out, or a hung-up peer would wake the poll at once.
    fds.clear();
    for (const Listener& l : listeners) fds.push_back({l.fd, POLLIN, 0});
    Clock::time_point now = Clock::now(), wake = end;
    for (DelayedLink& link : links) {
      short client = link.up.wants_input() ? POLLIN : 0;
      short server = link.down.wants_input() ? POLLIN : 0;
      if (link.up.due(now, wake)) server |= POLLOUT;
      if (link.down.due(now, wake)) client |= POLLOUT;
      fds.push_back({client != 0 ? link.up.from : -1, client, 0});
      fds.push_back({server != 0 ? link.down.from : -1, server, 0});
    }
    size_t polled = links.size();
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
    if (::poll(fds.data(), fds.size(), static_cast<int>(std::max<long>(wait, 0))) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    size_t i = 0;
    for (const Listener& l : listeners) {
      if (fds[i++].revents & POLLIN) accept_on(l, links, totals);
    }
    constexpr short kReadable = POLLIN | POLLHUP | POLLERR;
    size_t k = 0;
    for (auto it = links.begin(); it != links.end(); ++k) {
      DelayedLink& link = *it;
      // Links accepted in this round come last and have no poll entries yet.
      if (k < polled) {
        if ((fds[i].events & POLLIN) && (fds[i].revents & kReadable)) link.read(link.up, delay);
        if ((fds[i + 1].events & POLLIN) && (fds[i + 1].revents & kReadable)) {
          link.read(link.down, delay);
        }
        i += 2;
      }
      link.flush();
      if (link.finished()) {
        totals.add(link);
        link.close();
        it = links.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const DelayedLink& link : links) totals.add(link);
  std::printf("connections %llu refused %llu up %llu down %llu exchanges %llu\n",
              static_cast<unsigned long long>(totals.connections),
              static_cast<unsigned long long>(totals.refused),
              static_cast<unsigned long long>(totals.up),
              static_cast<unsigned long long>(totals.down),
              static_cast<unsigned long long>(totals.exchanges));
  return 0;
}
