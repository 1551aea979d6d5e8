/*
 * Runs run_while_busy against a real Tk interpreter with two windows, the main one and .other. The
 * event loop and the work are made to depend on each other: the work polls `ticked`, which the Tcl
 * command `tick` sets from a timer, so it ends early only if events are served meanwhile. `tick`
 * also leaves the busy states in Tcl globals, which can be read once the call has returned.
 */
#include "window/busy_work.h"

#include <gtest/gtest.h>
#include <tcl.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/failure.h"
#include "testing/xvfb.h"
#include "window/tcl_interp.h"

namespace {

// A timer of the event loop that records, when it fires, whether the windows were busy.
int tick(ClientData done, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
  // The outcome of the script is ignored: with .other already destroyed the flag must still be
  // set, or the work would wait out its whole limit.
  Tcl_Eval(interp, "set ::busy_main [tk busy status .]; set ::busy_other [tk busy status .other]");
  static_cast<std::atomic<bool>*>(done)->store(true);
  return TCL_OK;
}

class BusyWorkTest : public testing::Test {
 protected:
  // Runs before the first fixture is built, so a display is there when the `interp` member is
  // made.
  static void SetUpTestSuite() { ensure_display(); }
  BusyWorkTest() {
    Tcl_CreateObjCommand(interp.raw(), "tick", tick, &ticked, nullptr);
    interp.call({"toplevel", ".other"});
    interp.call({"update"});
  }
  // Work that waits until the event loop has run the timer, or five seconds.
  std::function<void()> waiting_for_tick() {
    // 500 rounds of 10 ms make the five seconds; the limit keeps a stalled event loop from hanging
    // the test.
    return [this] {
      for (int i = 0; i < 500 && !ticked.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
  }

  Interp interp;
  // Atomic because the event loop's thread sets it while the work's thread reads it.
  std::atomic<bool> ticked{false};
};

TEST_F(BusyWorkTest, EventLoopRunsWhileTheWindowsAreBusy) {
  // Armed beforehand, since this thread is then held inside the call; `update idletasks` serves no
  // timers, so it doesn't fire there.
  interp.call({"after", "20", "tick"});
  run_while_busy(interp, {".", ".other"}, waiting_for_tick());
  EXPECT_TRUE(ticked.load()) << "the event loop did not run during the work";
  EXPECT_EQ(interp.get_var("busy_main"), "1");
  EXPECT_EQ(interp.get_var("busy_other"), "1");
  // `tk busy current` lists the windows still held, so an empty answer means both were released.
  EXPECT_EQ(interp.call({"tk", "busy", "current"}), "");
}

TEST_F(BusyWorkTest, FailureOfTheWorkComesBackAndReleasesTheWindows) {
  try {
    run_while_busy(interp, {".", ".other"}, [] { throw Failure("Hiba a munkában"); });
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Hiba a munkában");
  }
  EXPECT_EQ(interp.call({"tk", "busy", "current"}), "");
}

TEST_F(BusyWorkTest, WindowClosedDuringTheWorkIsSkipped) {
  // .other goes before `tick` sets the flag, so the work is still waiting when the window
  // disappears and the release afterwards meets a missing window.
  interp.call({"after", "20", "destroy .other; tick"});
  run_while_busy(interp, {".", ".other"}, waiting_for_tick());
  EXPECT_EQ(interp.call({"winfo", "exists", ".other"}), "0");
  EXPECT_EQ(interp.call({"tk", "busy", "current"}), "");
}

}  // namespace
