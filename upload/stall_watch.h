#ifndef PELKOR_UPLOAD_STALL_WATCH_H_
#define PELKOR_UPLOAD_STALL_WATCH_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Bounds the blocking calls of a library that owns a socket (libssh): a call that has not
// returned within the limit, or any call once the user cancels, has its socket shut down, which
// wakes the library's wait with a closed connection. The library's own time-outs cannot do
// this: its loops wait again after one ends, and a reply that trickles in a byte at a time keeps
// resetting them.
class StallWatch {
 public:
  enum class Ended { kNot, kStalled, kCancelled };

  explicit StallWatch(int limit_seconds);
  ~StallWatch();
  StallWatch(const StallWatch&) = delete;
  StallWatch& operator=(const StallWatch&) = delete;

  // The socket to shut down; it must stay open as long as the watch may fire.
  void watch_socket(int fd);
  // Looked at several times a second while a call runs; may be null.
  void watch_cancel(const std::atomic<bool>* cancel);

  int limit_seconds() const { return limit_seconds_; }
  // Why the socket was shut down, if it was: every later call fails at once.
  Ended ended() const { return ended_.load(); }

  // One blocking call, for as long as it lives; the limit starts again with each. Calls may
  // nest: the watch ends with the outermost.
  class Call {
   public:
    explicit Call(StallWatch& watch);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    StallWatch& watch_;
  };

 private:
  using Clock = std::chrono::steady_clock;
  void watch();
  void end(Ended why);

  const int limit_seconds_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  int calls_ = 0;
  Clock::time_point deadline_;
  int fd_ = -1;
  std::atomic<const std::atomic<bool>*> cancel_{nullptr};
  std::atomic<Ended> ended_{Ended::kNot};
  std::thread thread_;
};

#endif  // PELKOR_UPLOAD_STALL_WATCH_H_
