#ifndef PELKOR_TESTING_PROCESS_WATCH_H_
#define PELKOR_TESTING_PROCESS_WATCH_H_

#include <filesystem>
#include <string>
#include <vector>

// Whether process `pid` still runs: it exists and is no zombie (a killed process whose parent is
// gone may stay a zombie for a while where nothing reaps it, as in a container).
bool process_running(int pid);

// The process ids among `pids` that still run after waiting up to five seconds for them to end:
// a killed process takes a moment to go.
std::vector<int> still_running(const std::vector<int>& pids);

// The running processes whose current folder lies in `folder` (or is it), after waiting up to
// five seconds for them to go. A program started in a scratch folder and everything it started
// has its current folder there, so this finds them whatever they are named.
std::vector<std::string> processes_working_in(const std::filesystem::path& folder);

#endif  // PELKOR_TESTING_PROCESS_WATCH_H_
