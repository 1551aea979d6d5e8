#include "window/busy_work.h"

#include "base/failure.h"
#include "window/background_work.h"
#include "window/tcl_interp.h"

namespace {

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
  // The event loop goes on while the work runs on a thread of its own; nothing to show meanwhile.
  BackgroundWork background;
  try {
    background.run(work, [] {});
  } catch (...) {
    for_each_existing(interp, windows, {"tk", "busy", "forget"});
    throw;
  }
  for_each_existing(interp, windows, {"tk", "busy", "forget"});
}
