#ifndef PELKOR_WINDOW_BACKGROUND_WORK_H_
#define PELKOR_WINDOW_BACKGROUND_WORK_H_

#include <atomic>
#include <functional>

// Work on a thread of its own that the window follows while it runs, unlike run_while_busy: the
// event loop goes on here, every window stays usable (a dialog's "Mégse" among them), and
// `refresh` runs on this thread whenever the work asked for it with wake(), to show its progress.
// The work must not touch Tcl; it hands what it has over to `refresh`, under a lock of its own.
class BackgroundWork {
 public:
  BackgroundWork();
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Returns when `work` has ended, rethrowing what it threw; `refresh` has then run once more.
  void run(const std::function<void()>& work, const std::function<void()>& refresh);

  // From the work's thread: asks for a refresh. Cheap; requests that pile up become one.
  void wake();

 private:
  void* loop_thread_;  // a Tcl_ThreadId, kept opaque so that the header needs no tcl.h
  std::atomic<bool> woken_{false};
};

#endif  // PELKOR_WINDOW_BACKGROUND_WORK_H_
