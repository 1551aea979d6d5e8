#ifndef PELKOR_TESTING_LIMITED_CHILD_H_
#define PELKOR_TESTING_LIMITED_CHILD_H_

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

// Runs a piece of code in a forked child process under limits, so that a test can feed hostile
// input to code that might exhaust memory, loop or crash without taking the test run down with it.
//
//   ChildLimits limits;
//   limits.extra_memory = 200 << 20;
//   ChildOutcome outcome = run_limited([&] { return describe(process_docx_table(p, f)); }, limits);
//   EXPECT_EQ(outcome.end, ChildEnd::kFailed) << outcome;

struct ChildLimits {
  // Address space that the child may take beyond what it holds when it starts (the test binary
  // with its libraries and whatever the parent had allocated). 0 sets no limit. Has no effect
  // under AddressSanitizer, whose shadow memory needs terabytes of address space.
  size_t extra_memory = 0;
  // CPU time, a guard against endless loops; the child is killed with SIGXCPU or SIGKILL.
  unsigned cpu_seconds = 120;
  // The largest file the child may write (RLIMIT_FSIZE), as a full disk would stop it. 0 sets no
  // limit. A write beyond it fails with EFBIG; it does not end the child.
  size_t file_size = 0;
  // When set and the process runs as root, the child gives up root for this user id (and the
  // same group id) first, so that file permissions apply to it.
  int drop_to_user = -1;
};

// Debian's user "nobody", for children that must give up root.
inline constexpr int kNobodyUser = 65534;

enum class ChildEnd {
  kReturned,    // the code returned; `message` is what it returned
  kFailed,      // the code threw a Failure; `message` is its text
  kOutOfMemory, // std::bad_alloc reached the top of the child
  kThrew,       // any other exception; `message` is its what()
  kDied,        // the child ended by a signal (`signal`) or an unexpected exit code
};

struct ChildOutcome {
  ChildEnd end = ChildEnd::kDied;
  std::string message;  // at most the first 64 KiB
  int signal = 0;
  int exit_code = 0;
  long peak_rss_kib = 0;  // the child's peak resident memory
  bool memory_limited = false;  // whether extra_memory was in force
};

// Forks, applies `limits` in the child, runs `code` there, and waits for the child.
ChildOutcome run_limited(const std::function<std::string()>& code, const ChildLimits& limits);

// True when built with AddressSanitizer, where address-space limits cannot be set.
bool address_sanitizer_active();

const char* to_string(ChildEnd end);
std::ostream& operator<<(std::ostream& out, const ChildOutcome& outcome);

#endif  // PELKOR_TESTING_LIMITED_CHILD_H_
