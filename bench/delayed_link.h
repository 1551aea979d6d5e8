#ifndef PELKOR_BENCH_DELAYED_LINK_H_
#define PELKOR_BENCH_DELAYED_LINK_H_

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

// One connection through the latency proxy: what each side sends is held until it is due and then
// written to the other side, in order, the end of the stream included.

using Clock = std::chrono::steady_clock;

struct Chunk {
  Clock::time_point due;
  std::string bytes;  // empty: the end of the stream
};

struct Direction {
  int from = -1;
  int to = -1;
  std::deque<Chunk> chunks;
  size_t queued = 0;
  size_t offset = 0;       // into the first chunk, after a partial send
  bool ended = false;      // `from` said it has no more
  bool delivered = false;  // and `to` was told
  uint64_t bytes = 0;

  // Whether the proxy reads more from `from`: not past the end, nor past a window's worth held.
  bool wants_input() const;
  // Whether the first chunk is due, and when it is if not.
  bool due(Clock::time_point now, Clock::time_point& when) const;
};

class DelayedLink {
 public:
  DelayedLink(int client, int server);
  DelayedLink(const DelayedLink&) = delete;
  DelayedLink& operator=(const DelayedLink&) = delete;

  Direction up;    // client to server
  Direction down;  // server to client
  uint64_t exchanges = 0;

  // Reads what `d` (up or down) has for the other side, to be written `delay` from now.
  void read(Direction& d, Clock::duration delay);
  // Writes what is due in both directions, as far as the peers take it.
  void flush();
  bool finished() const { return broken_ || (up.delivered && down.delivered); }
  // Closes both sockets; a broken link reaches the peers as a reset, not as an orderly end.
  void close();

 private:
  void flush(Direction& d);

  const Direction* last_ = nullptr;  // where data came from last
  bool broken_ = false;
};

#endif  // PELKOR_BENCH_DELAYED_LINK_H_
