#ifndef PELKOR_OLDFORMATS_OFFICE_PROCESS_H_
#define PELKOR_OLDFORMATS_OFFICE_PROCESS_H_

#include <chrono>
#include <string>
#include <vector>

#include "oldformats/scratch_folder.h"

// How a run of LibreOffice ended.
struct OfficeRun {
  enum class End {
    kExited,      // `code` is the exit status
    kSignalled,   // `code` is the signal that ended it, not sent by us
    kTimedOut,    // still running at the time limit; it was killed
    kNotStarted,  // `code` is the errno of the failed start
  };
  End end = End::kNotStarted;
  int code = 0;
};

// Runs the LibreOffice `program` headless with `arguments` after its own options, kept apart from
// the user and the network:
// - its user profile is a fresh folder in `scratch`, and so are its HOME and TMPDIR; it never
//   meets a running LibreOffice of the user, which lives in another profile;
// - it starts by argument vector in `scratch`, in a process group of its own, reading
//   /dev/null, its output discarded, with none of our other files open, and without the
//   variables that lead to the desktop session (DISPLAY, D-Bus);
// - where the system allows a network namespace (as root, or through a user namespace), it runs
//   in one of its own, which has no network at all;
// - when it exits, or when `time_limit` passes first, the whole group is killed, so that nothing
//   it started outlives the run.
// Blocks until then. Safe to call from any thread. Throws std::filesystem::filesystem_error when
// the profile cannot be made in `scratch`.
OfficeRun run_office(const std::string& program, const std::vector<std::string>& arguments,
                     const ScratchFolder& scratch, std::chrono::milliseconds time_limit);

#endif  // PELKOR_OLDFORMATS_OFFICE_PROCESS_H_
