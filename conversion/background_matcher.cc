/*
 * Matches titles in the background while the caller is still adding them. One thread lists the
 * folder and builds the matcher, then starts a helper if there is more than one processor, and
 * both take batches from a queue guarded by the mutex. The caller fills a batch without locking
 * and locks only to hand it over. Call finish() once, after the last add(); it joins the threads,
 * after which results are read without a lock.
 */
#include "conversion/background_matcher.h"

#include <algorithm>
#include <utility>

namespace {

// Titles come far faster than they are matched; a batch this size costs one lock and one wake.
constexpr size_t kBatchTitles = 32;

}  // namespace

BackgroundMatcher::BackgroundMatcher(std::function<std::vector<std::string>()> list,
                                     bool stop_at_first_miss)
    : stop_at_first_miss_(stop_at_first_miss) {
  thread_ = std::thread([this, list = std::move(list)] { run(list); });
}

// The flag makes a thread in the middle of a batch give up at its next title; closing the queue
// wakes those that wait. After finish() nothing is left to join.
BackgroundMatcher::~BackgroundMatcher() {
  abandoned_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundMatcher::add(std::string title) {
  filling_.push_back(std::move(title));
  if (filling_.size() >= kBatchTitles) publish();
}

void BackgroundMatcher::publish() {
  if (filling_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!closed_) {
      // Read before the move, which leaves the vector's size unspecified.
      size_t size = filling_.size();
      batches_.push_back(Batch{std::move(filling_), size, {}});
    }
  }
  filling_.clear();
  wake_.notify_one();
}

bool BackgroundMatcher::stopped() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopped_;
}

const CoverMatcher& BackgroundMatcher::finish() {
  publish();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // Comes before the matcher is used, as a failed listing leaves none.
  if (error_) std::rethrow_exception(error_);
  // Up to the first batch left unmatched or cut short by a miss, which holds the first miss.
  for (const Batch& batch : batches_) {
    // With batches of 32, 32 and 10 and a miss at the eighth title of the second, this gives 32 +
    // 8 = 40, the miss being title 39 counted from 0.
    matched_ += batch.matches.size();
    if (batch.matches.size() < batch.size) break;
  }
  return *matcher_;
}

// Title 70 is in batch 2 at place 6.
const std::optional<CoverMatch>& BackgroundMatcher::match(size_t i) const {
  // Every batch but the last is full.
  return batches_[i / kBatchTitles].matches[i % kBatchTitles];
}

void BackgroundMatcher::run(const std::function<std::vector<std::string>()>& list) {
  try {
    CoverMatcher matcher(list());
    isbn_named_.emplace(matcher.file_list());
    if (!isbn_named_->empty()) stop_at_first_miss_ = false;
    std::thread second;
    if (std::thread::hardware_concurrency() > 1)
      second = std::thread([&] { match_batches(matcher); });
    match_batches(matcher);
    // The helper refers to the local matcher, so it must end before the matcher is moved.
    if (second.joinable()) second.join();
    matcher_.emplace(std::move(matcher));
  } catch (...) {
    stop(std::current_exception());
  }
}

void BackgroundMatcher::match_batches(const CoverMatcher& matcher) {
  try {
    while (true) {
      size_t taken;
      Batch* batch;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return closed_ || next_batch_ < batches_.size(); });
        // A closed queue is still emptied first. Batches are taken in order, so after a miss in
        // batch 5 the earlier ones are already in hand and later ones stay untaken.
        if (next_batch_ >= batches_.size() || next_batch_ > last_needed_) return;
        taken = next_batch_++;
        batch = &batches_[taken];
      }
      batch->matches.reserve(batch->size);
      for (const std::string& title : batch->titles) {
        if (abandoned_) return;
        batch->matches.push_back(matcher.match(title));
        if (!batch->matches.back() && stop_at_first_miss_) {
          std::lock_guard<std::mutex> lock(mutex_);
          // Both threads may find a miss; the earlier batch counts.
          last_needed_ = std::min(last_needed_, taken);
          stopped_ = true;
          break;
        }
      }
      // Swapping gives the memory back, which clear() would keep.
      std::vector<std::string>().swap(batch->titles);
    }
  } catch (...) {
    stop(std::current_exception());
  }
}

void BackgroundMatcher::stop(std::exception_ptr error) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    closed_ = true;
    last_needed_ = 0;
    // Only the first exception is kept for finish().
    if (error && !error_) error_ = error;
  }
  wake_.notify_all();
}
