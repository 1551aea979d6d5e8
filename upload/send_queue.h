#ifndef PELKOR_UPLOAD_SEND_QUEUE_H_
#define PELKOR_UPLOAD_SEND_QUEUE_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "upload/cover_upload.h"

// The files of a run, handed one at a time to the connections that send them side by side, and
// what became of each. Every member may be called from any thread; the progress is told from one
// thread at a time, in the order things happen.
class SendQueue {
 public:
  struct Entry {
    const NamedCover* cover;
    bool replacing;
  };
  enum class Result { kNotTried, kUploaded, kReplaced, kFailed, kCancelled };

  // `cancel` (may be null) is the user's: once it is true, no file is handed out.
  SendQueue(std::vector<Entry> entries, std::function<void(const UploadStep&)> progress,
            const std::atomic<bool>* cancel);

  size_t size() const { return entries_.size(); }
  const Entry& at(size_t index) const { return entries_[index]; }

  // The place of the next file to send, or none: every file is taken, the run stopped, or the
  // user cancelled. Until one file is in place, waits while another is on its way.
  std::optional<size_t> take();
  // `sent` of the file's `size` bytes are on their way.
  void report(size_t index, const std::string& name, uint64_t sent, uint64_t size);
  void finish(size_t index, Result result, const std::string& failure = {});
  // No file is handed out any more: the server failed in a way that would stop the next one too.
  void stop();

  // True once no file is left to hand out: a connection still being made is not needed then.
  const std::atomic<bool>& closed() const { return closed_; }
  // A connection that took files, or would have, has ended.
  void connection_ended();
  // Waits until `count` connections have ended, closing the queue when the user cancels
  // meanwhile, so that connections still being made give up at once.
  void wait_for_connections(size_t count);

  // What became of the files, in their order.
  void tell(UploadOutcome& outcome) const;

 private:
  std::vector<Entry> entries_;
  std::function<void(const UploadStep&)> progress_;
  const std::atomic<bool>* cancel_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  size_t next_ = 0;
  size_t connections_ended_ = 0;
  bool stopped_ = false;
  bool cancelled_ = false;
  size_t in_flight_ = 0;
  bool placed_ = false;  // a file is in place: from now on several go at once
  std::atomic<bool> closed_{false};
  std::vector<Result> results_;
  std::vector<std::string> failures_;
  std::vector<uint64_t> sent_;
  size_t files_done_ = 0;
  uint64_t run_sent_ = 0;
  uint64_t run_size_ = 0;
};

#endif  // PELKOR_UPLOAD_SEND_QUEUE_H_
