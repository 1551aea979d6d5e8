#include "conversion/background_matcher.h"

#include <utility>

BackgroundMatcher::BackgroundMatcher(std::function<std::vector<std::string>()> list,
                                     bool stop_at_first_miss)
    : stop_at_first_miss_(stop_at_first_miss) {
  thread_ = std::thread([this, list = std::move(list)] { run(list); });
}

BackgroundMatcher::~BackgroundMatcher() {
  abandoned_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundMatcher::add(std::string title) {
  bool first;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return;
    first = waiting_.empty();
    waiting_.push_back(std::move(title));
  }
  // Titles come far faster than one is matched: waking the thread once per batch is enough.
  if (first) wake_.notify_one();
}

bool BackgroundMatcher::stopped() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopped_;
}

const CoverMatcher& BackgroundMatcher::finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  wake_.notify_all();
  thread_.join();
  if (error_) std::rethrow_exception(error_);
  return *matcher_;
}

void BackgroundMatcher::run(const std::function<std::vector<std::string>()>& list) {
  try {
    CoverMatcher matcher(list());
    std::vector<std::string> batch;
    bool stopped_here = false;
    while (true) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return closed_ || !waiting_.empty(); });
        if (waiting_.empty()) break;
        batch.swap(waiting_);
      }
      for (const std::string& title : batch) {
        if (abandoned_) return;
        matches_.push_back(matcher.match(title));
        if (!matches_.back() && stop_at_first_miss_) {
          stop();
          stopped_here = true;
          break;
        }
      }
      batch.clear();
      if (stopped_here) break;
    }
    matcher_.emplace(std::move(matcher));
  } catch (...) {
    error_ = std::current_exception();
    stop();
  }
}

void BackgroundMatcher::stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
  closed_ = true;
  waiting_.clear();
}
