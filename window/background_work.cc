#include "window/background_work.h"

#include <tcl.h>

#include <exception>
#include <thread>

namespace {

// Handling the queued event only ends the wait in Tcl_DoOneEvent.
int wake_up(Tcl_Event*, int) { return 1; }

void queue_wake(void* thread) {
  Tcl_Event* event = static_cast<Tcl_Event*>(static_cast<void*>(Tcl_Alloc(sizeof(Tcl_Event))));
  event->proc = wake_up;
  Tcl_ThreadQueueEvent(static_cast<Tcl_ThreadId>(thread), event, TCL_QUEUE_TAIL);
  Tcl_ThreadAlert(static_cast<Tcl_ThreadId>(thread));
}

}  // namespace

BackgroundWork::BackgroundWork() : loop_thread_(Tcl_GetCurrentThread()) {}

BackgroundWork::~BackgroundWork() = default;

void BackgroundWork::wake() {
  if (!woken_.exchange(true)) queue_wake(loop_thread_);
}

void BackgroundWork::run(const std::function<void()>& work, const std::function<void()>& refresh) {
  std::atomic<bool> done{false};
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    done.store(true);
    queue_wake(loop_thread_);
  });
  while (!done.load()) {
    Tcl_DoOneEvent(TCL_ALL_EVENTS);
    if (woken_.exchange(false)) refresh();
  }
  worker.join();
  // Wake events still queued find nothing to do; the last state is shown once more.
  woken_.store(false);
  refresh();
  if (failure) std::rethrow_exception(failure);
}
