/*
 * A background thread sleeps until a Call raises the call count and sets a deadline, then wakes at
 * that deadline, or every 100 ms if there is a cancel flag, to decide whether to shut the socket
 * down. The first reason to end is kept for good, so a watch serves one connection.
 */
#include "upload/stall_watch.h"

#include <sys/socket.h>

#include <algorithm>

namespace {

// How soon a cancel is seen.
constexpr std::chrono::milliseconds kCancelLook{100};

}  // namespace

StallWatch::StallWatch(int limit_seconds)
    : limit_seconds_(limit_seconds), thread_([this] { watch(); }) {}

StallWatch::~StallWatch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void StallWatch::watch_socket(int fd) {
  std::lock_guard<std::mutex> lock(mutex_);
  fd_ = fd;
}

void StallWatch::watch_cancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

StallWatch::Call::Call(StallWatch& watch) : watch_(watch) {
  {
    std::lock_guard<std::mutex> lock(watch_.mutex_);
    ++watch_.calls_;
    watch_.deadline_ = Clock::now() + std::chrono::seconds(watch_.limit_seconds_);
  }
  // The thread sleeps without a time limit while no call runs, so it must be woken to see the new
  // deadline.
  watch_.changed_.notify_all();
}

StallWatch::Call::~Call() {
  std::lock_guard<std::mutex> lock(watch_.mutex_);
  // No wake is needed: the thread finds the count at zero when its current wait ends.
  --watch_.calls_;
}

void StallWatch::watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (calls_ == 0 || ended_ != Ended::kNot) {
      changed_.wait(lock);
      continue;
    }
    const std::atomic<bool>* cancel = cancel_.load();
    if (cancel != nullptr && cancel->load()) {
      end(Ended::kCancelled);
      continue;
    }
    Clock::time_point now = Clock::now();
    if (now >= deadline_) {
      end(Ended::kStalled);
      continue;
    }
    Clock::time_point wake = deadline_;
    if (cancel != nullptr) wake = std::min(wake, now + kCancelLook);
    changed_.wait_until(lock, wake);
  }
}

// Shutting down, not closing: the library still holds the descriptor, and its wait returns at
// once with the connection seen closed.
void StallWatch::end(Ended why) {
  // Runs with the mutex held by watch(), so the descriptor cannot be swapped in between.
  ended_ = why;
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}
