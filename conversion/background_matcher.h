#ifndef PELKOR_CONVERSION_BACKGROUND_MATCHER_H_
#define PELKOR_CONVERSION_BACKGROUND_MATCHER_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "matching/cover_matcher.h"

// Matches titles against the cover folder on a second thread while the document is still being
// read, so that reading and matching share the two cores. The folder is listed and its names
// folded on that thread too. Titles are matched in the order they are added, each exactly as
// CoverMatcher::match would on the calling thread.
class BackgroundMatcher {
 public:
  // `list` gives the folder's names; it runs on the second thread. With `stop_at_first_miss`, the
  // titles after the first one that finds no cover are not matched: a run that fails there needs
  // none of them.
  BackgroundMatcher(std::function<std::vector<std::string>()> list, bool stop_at_first_miss);
  // Stops the thread, unmatched titles and all, when the run ends early.
  ~BackgroundMatcher();
  BackgroundMatcher(const BackgroundMatcher&) = delete;
  BackgroundMatcher& operator=(const BackgroundMatcher&) = delete;

  void add(std::string title);

  // The thread matches no more titles: one found no cover (with `stop_at_first_miss`), or listing
  // the folder failed. Titles added after that are dropped.
  bool stopped();

  // Waits until every title added is matched (or the thread has stopped) and gives the
  // matcher; its matches are those of the titles in the order added. An exception thrown on the
  // second thread, such as `list` failing, is thrown here.
  const CoverMatcher& finish();
  const std::vector<std::optional<CoverMatch>>& matches() const { return matches_; }

 private:
  void run(const std::function<std::vector<std::string>()>& list);
  void stop();

  const bool stop_at_first_miss_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::string> waiting_;  // added, not yet taken by the thread
  bool closed_ = false;               // no more titles will come, or the run is over
  bool stopped_ = false;
  std::atomic<bool> abandoned_ = false;  // the run is over: drop the titles still in hand
  std::exception_ptr error_;
  std::optional<CoverMatcher> matcher_;
  std::vector<std::optional<CoverMatch>> matches_;  // written by the thread until it ends
  std::thread thread_;
};

#endif  // PELKOR_CONVERSION_BACKGROUND_MATCHER_H_
