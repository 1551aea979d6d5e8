#ifndef PELKOR_WINDOW_BROWSER_OPENER_H_
#define PELKOR_WINDOW_BROWSER_OPENER_H_

#include <chrono>
#include <string>

// Starts the desktop's opener (`xdg-open`, found on PATH) with `url` as its one argument and
// returns at once. The opener is not waited for and leaves no zombie behind; whether it could be
// started or opened anything is not reported.
void open_in_browser(const std::string& url);

// The same for a file, which the desktop opens with its program for the file's type: a picture
// in the image viewer, a page in the browser. A relative path is made absolute first, so that a
// name starting with '-' cannot pass for an option of the opener.
void open_with_desktop_program(const std::string& path);

// The same as open_with_desktop_program, but gives the opener up to `patience` to fail: the empty
// text when it is still running by then (it may run as long as the program it started) or ended
// well, else why the file could not be opened, in Hungarian ("nem található az xdg-open
// program"). Returns as soon as the opener ends. Touches no Tcl.
std::string open_with_desktop_program_watched(const std::string& path,
                                              std::chrono::milliseconds patience);

#endif  // PELKOR_WINDOW_BROWSER_OPENER_H_
