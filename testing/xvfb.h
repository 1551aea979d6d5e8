#ifndef PELKOR_TESTING_XVFB_H_
#define PELKOR_TESTING_XVFB_H_

// Makes sure the window tests have an X display: when DISPLAY is unset, starts one Xvfb server on
// a free display number for the rest of this test process and points DISPLAY at it. The server is
// stopped when the process ends. Throws std::runtime_error when Xvfb cannot be started.
void ensure_display();

#endif  // PELKOR_TESTING_XVFB_H_
