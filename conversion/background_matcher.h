#ifndef PELKOR_CONVERSION_BACKGROUND_MATCHER_H_
#define PELKOR_CONVERSION_BACKGROUND_MATCHER_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "conversion/isbn_named_covers.h"
#include "matching/cover_matcher.h"

// Matches titles against the cover folder on other threads while the document is still being
// read, so that reading and matching share the processors. The folder is listed and its names
// folded there too. Each title is matched exactly as CoverMatcher::match would on the calling
// thread; titles go out in batches, two threads match batches side by side, and the results come
// back in the order the titles were added.
class BackgroundMatcher {
 public:
  // `list` gives the folder's names; it runs on a matching thread. With `stop_at_first_miss`, the
  // titles after the first one that finds no cover need not be matched: a run that fails there
  // needs none of them.
  BackgroundMatcher(std::function<std::vector<std::string>()> list, bool stop_at_first_miss);
  // Stops the threads, unmatched titles and all, when the run ends early.
  ~BackgroundMatcher();
  BackgroundMatcher(const BackgroundMatcher&) = delete;
  BackgroundMatcher& operator=(const BackgroundMatcher&) = delete;

  void add(std::string title);

  // No more titles are matched: one found no cover (with `stop_at_first_miss`), or listing the
  // folder failed. Titles added after that are dropped.
  bool stopped();

  // Waits until every title added is matched (or matching has stopped) and gives the matcher.
  // An exception thrown on a matching thread, such as `list` failing, is thrown here.
  const CoverMatcher& finish();
  // How many titles, in the order added, have their match; after a stop, those up to the first
  // miss. Valid after finish().
  size_t matched() const { return matched_; }
  // The match of the `i`th title added, for `i` below matched().
  const std::optional<CoverMatch>& match(size_t i) const;
  // The folder's pictures named by ISBN. Valid after finish().
  const IsbnNamedCovers& isbn_named() const { return *isbn_named_; }

 private:
  // Titles handed out together, and their matches once a thread has made them. The titles are
  // freed as soon as the batch is matched, so that a long catalogue does not hold each title
  // twice; the matches stay where they were made, read in place.
  struct Batch {
    std::vector<std::string> titles;
    size_t size = 0;  // the number of titles, also once they are freed
    std::vector<std::optional<CoverMatch>> matches;
  };

  void run(const std::function<std::vector<std::string>()>& list);
  void match_batches(const CoverMatcher& matcher);
  void publish();  // hands the titles added so far to the threads
  void stop(std::exception_ptr error = nullptr);

  // Set before the matching threads start: a folder with pictures named by ISBN may still hold
  // the cover of a title that finds none, so such a run never stops early.
  bool stop_at_first_miss_;
  std::vector<std::string> filling_;  // added by the caller, not yet handed out

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Batch> batches_;  // growing at the end never moves a batch a thread is matching
  size_t next_batch_ = 0;      // the first batch no thread has taken
  size_t last_needed_ = SIZE_MAX;  // after a miss: the batch that holds it
  bool closed_ = false;            // no more titles will come, or the run is over
  bool stopped_ = false;
  std::exception_ptr error_;
  std::atomic<bool> abandoned_ = false;  // the run is over: drop the titles still in hand

  std::optional<CoverMatcher> matcher_;
  std::optional<IsbnNamedCovers> isbn_named_;
  size_t matched_ = 0;
  std::thread thread_;
};

#endif  // PELKOR_CONVERSION_BACKGROUND_MATCHER_H_
