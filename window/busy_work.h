#ifndef PELKOR_WINDOW_BUSY_WORK_H_
#define PELKOR_WINDOW_BUSY_WORK_H_

#include <functional>
#include <string>
#include <vector>

class Interp;

// Runs `work` on a thread of its own while `windows` (Tk paths) show the busy cursor and take no
// mouse input; meanwhile this thread goes on running the event loop, so the windows stay drawn
// and answer the window manager. Returns when the work has ended and rethrows what it threw.
// `work` must not touch Tcl: an interpreter belongs to the thread that made it.
void run_while_busy(Interp& interp, const std::vector<std::string>& windows,
                    const std::function<void()>& work);

#endif  // PELKOR_WINDOW_BUSY_WORK_H_
