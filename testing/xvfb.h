#ifndef PELKOR_TESTING_XVFB_H_
#define PELKOR_TESTING_XVFB_H_

// Gives the window tests an X display of their own: starts one Xvfb server on a free display
// number for the rest of this test process and points DISPLAY at it, also when DISPLAY is set, so
// that a developer's desktop and window manager cannot change the sizes and places the tests
// measure. The server is stopped when the process ends. Throws std::runtime_error when Xvfb
// cannot be started.
void ensure_display();

#endif  // PELKOR_TESTING_XVFB_H_
