/*
 * Moves bytes between two sockets with a fixed lag. Reading stamps each chunk with its due time
 * and queues it; flushing sends the chunks whose time has come, in order, and keeps the rest. The
 * end of a stream travels through the same queue as an empty chunk, so it cannot overtake data.
 * Any hard socket error marks the whole link broken.
 */
#include "delayed_link.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Bytes held per direction before the proxy stops reading: the receive window of a real line,
// large enough that no client here is limited by it.
constexpr size_t kWindow = 4 << 20;
constexpr size_t kReadSize = 256 << 10;

}  // namespace

// The check comes before a read, so the queue can pass the window by just under one kReadSize.
bool Direction::wants_input() const { return !ended && queued < kWindow; }

// Only ever moves `when` earlier, so one variable passed through many directions ends as the
// earliest wake-up.
bool Direction::due(Clock::time_point now, Clock::time_point& when) const {
  if (chunks.empty()) return false;
  if (chunks.front().due <= now) return true;
  if (chunks.front().due < when) when = chunks.front().due;
  return false;
}

DelayedLink::DelayedLink(int client, int server) {
  up.from = down.to = client;
  up.to = down.from = server;
}

void DelayedLink::read(Direction& d, Clock::duration delay) {
  char buffer[kReadSize];
  ssize_t n = ::recv(d.from, buffer, sizeof buffer, 0);
  if (n < 0) {
    if (errno != EAGAIN && errno != EINTR) broken_ = true;
    return;
  }
  if (n == 0) {
    d.ended = true;
    d.chunks.push_back({Clock::now() + delay, {}});
    return;
  }
  // Counts only a turn to the client's side: three reads in a row from it add one.
  if (&d == &up && last_ != &up) ++exchanges;
  last_ = &d;
  d.bytes += static_cast<uint64_t>(n);
  d.queued += static_cast<size_t>(n);
  d.chunks.push_back({Clock::now() + delay, std::string(buffer, static_cast<size_t>(n))});
}

void DelayedLink::flush() {
  flush(up);
  flush(down);
}

void DelayedLink::flush(Direction& d) {
  Clock::time_point now = Clock::now();
  while (!broken_ && !d.chunks.empty() && d.chunks.front().due <= now) {
    Chunk& chunk = d.chunks.front();
    if (chunk.bytes.empty()) {
      ::shutdown(d.to, SHUT_WR);
      d.delivered = true;
      d.chunks.pop_front();
      continue;
    }
    ssize_t n = ::send(d.to, chunk.bytes.data() + d.offset, chunk.bytes.size() - d.offset,
                       MSG_NOSIGNAL);
    if (n < 0) {
      if (errno != EAGAIN) broken_ = true;
      return;
    }
    // After a partial send the chunk stays in front and the offset marks where to resume.
    d.offset += static_cast<size_t>(n);
    d.queued -= static_cast<size_t>(n);
    if (d.offset < chunk.bytes.size()) return;
    d.offset = 0;
    d.chunks.pop_front();
  }
}

void DelayedLink::close() {
  if (broken_) {
    // Lingering on with a zero timeout makes close send a reset and drop unsent data.
    linger hard{1, 0};
    ::setsockopt(up.from, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::setsockopt(down.from, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  }
  ::close(up.from);
  ::close(down.from);
}
