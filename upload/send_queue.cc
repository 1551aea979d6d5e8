#include "upload/send_queue.h"

#include <chrono>

namespace {

// How soon a cancel reaches the connections still being made.
constexpr std::chrono::milliseconds kCancelLook{100};

}  // namespace

SendQueue::SendQueue(std::vector<Entry> entries, std::function<void(const UploadStep&)> progress,
                     const std::atomic<bool>* cancel)
    : entries_(std::move(entries)),
      progress_(std::move(progress)),
      cancel_(cancel),
      results_(entries_.size(), Result::kNotTried),
      failures_(entries_.size()),
      sent_(entries_.size(), 0) {
  for (const Entry& entry : entries_) run_size_ += entry.cover->size;
  if (entries_.empty()) closed_ = true;
}

// Until a file is in place, one goes at a time: what fails for it (no right to write, a full
// disk, a rename that lies) would fail for the others too, and is told once.
std::optional<size_t> SendQueue::take() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (cancel_ != nullptr && cancel_->load()) cancelled_ = true;
    if (cancelled_ || stopped_ || next_ >= entries_.size()) {
      closed_ = true;
      return std::nullopt;
    }
    if (placed_ || in_flight_ == 0) break;
    changed_.wait_for(lock, kCancelLook);
  }
  ++in_flight_;
  size_t index = next_++;
  if (next_ == entries_.size()) closed_ = true;
  return index;
}

void SendQueue::report(size_t index, const std::string& name, uint64_t sent, uint64_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  run_sent_ += sent - sent_[index];
  sent_[index] = sent;
  if (!progress_) return;
  UploadStep step;
  step.number = index + 1;
  step.count = entries_.size();
  step.name = name;
  step.sent = sent;
  step.size = size;
  step.files_done = files_done_;
  step.run_sent = run_sent_;
  step.run_size = run_size_;
  progress_(step);
}

void SendQueue::finish(size_t index, Result result, const std::string& failure) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    results_[index] = result;
    failures_[index] = failure;
    --in_flight_;
    if (result == Result::kUploaded || result == Result::kReplaced) placed_ = true;
    if (result == Result::kCancelled) {
      cancelled_ = true;
      closed_ = true;
    } else {
      ++files_done_;
    }
  }
  changed_.notify_all();
}

void SendQueue::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    closed_ = true;
  }
  changed_.notify_all();
}

void SendQueue::connection_ended() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++connections_ended_;
  }
  changed_.notify_all();
}

void SendQueue::wait_for_connections(size_t count) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (connections_ended_ < count) {
    // Files still to hand out are left out; those on their way are cut by their connections.
    if (cancel_ != nullptr && cancel_->load() && !closed_) {
      cancelled_ = true;
      closed_ = true;
    }
    changed_.wait_for(lock, kCancelLook);
  }
}

void SendQueue::tell(UploadOutcome& outcome) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const std::string& name = entries_[i].cover->name;
    switch (results_[i]) {
      case Result::kUploaded:
        outcome.uploaded.push_back(name);
        break;
      case Result::kReplaced:
        outcome.replaced.push_back(name);
        break;
      case Result::kFailed:
        outcome.failures.push_back(failures_[i]);
        break;
      case Result::kNotTried:
      case Result::kCancelled:
        ++outcome.left_out;
        break;
    }
  }
  if (cancelled_) outcome.cancelled = true;
}
