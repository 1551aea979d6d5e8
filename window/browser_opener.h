#ifndef PELKOR_WINDOW_BROWSER_OPENER_H_
#define PELKOR_WINDOW_BROWSER_OPENER_H_

#include <string>

// Starts the desktop's opener (`xdg-open`, found on PATH) with `url` as its one argument and
// returns at once. The opener is not waited for and leaves no zombie behind; whether it could be
// started or opened anything is not reported.
void open_in_browser(const std::string& url);

#endif  // PELKOR_WINDOW_BROWSER_OPENER_H_
