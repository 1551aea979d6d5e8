#include "window/busy_work.h"

#include <tcl.h>

#include <atomic>
#include <exception>
#include <thread>

#include "base/failure.h"
#include "window/tcl_interp.h"

namespace {

// The event that the worker queues when it is done: handling it only ends the wait.
int end_of_work(Tcl_Event*, int) { return 1; }

// Windows may be gone by the end (closed while the work ran); those are skipped.
void for_each_existing(Interp& interp, const std::vector<std::string>& windows,
                       const std::vector<std::string>& command) {
  for (const std::string& window : windows) {
    try {
      if (interp.call({"winfo", "exists", window}) != "1") continue;
      std::vector<std::string> words = command;
      words.push_back(window);
      interp.call(words);
    } catch (const Failure&) {
    }
  }
}

}  // namespace

void run_while_busy(Interp& interp, const std::vector<std::string>& windows,
                    const std::function<void()>& work) {
  for_each_existing(interp, windows, {"tk", "busy", "hold"});
  try {
    // The busy cursor shows, and what was asked for before is drawn, before the work starts.
    interp.call({"update", "idletasks"});
  } catch (const Failure&) {
  }
  Tcl_ThreadId loop_thread = Tcl_GetCurrentThread();
  std::atomic<bool> done{false};
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    done.store(true);
    // Wakes the event loop below, which may be waiting for X events that do not come.
    Tcl_Event* event = static_cast<Tcl_Event*>(static_cast<void*>(Tcl_Alloc(sizeof(Tcl_Event))));
    event->proc = end_of_work;
    Tcl_ThreadQueueEvent(loop_thread, event, TCL_QUEUE_TAIL);
    Tcl_ThreadAlert(loop_thread);
  });
  while (!done.load()) Tcl_DoOneEvent(TCL_ALL_EVENTS);
  worker.join();
  for_each_existing(interp, windows, {"tk", "busy", "forget"});
  if (failure) std::rethrow_exception(failure);
}
