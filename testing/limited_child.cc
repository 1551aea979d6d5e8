/*
 * Forks a child that puts limits on itself, runs the given code and reports back in two ways: the
 * text through a pipe, the kind of ending through its exit code. The parent reads the pipe to its
 * end, then collects status and memory use and turns them into a ChildOutcome. The values of
 * ExitCode are the contract between run_child and run_limited.
 */
#include "testing/limited_child.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <fstream>
#include <new>
#include <ostream>
#include <stdexcept>

#include "base/failure.h"

namespace {

const size_t kMessageLimit = 64 << 10;

// Exit codes by which the child tells how the code ended.
enum ExitCode { kReturnedCode = 0, kFailedCode = 101, kOutOfMemoryCode = 102, kThrewCode = 103 };

// The address space the process holds now, from /proc/self/status.
size_t current_address_space() {
  std::ifstream status("/proc/self/status");
  std::string key;
  size_t kib = 0;
  while (status >> key) {
    if (key == "VmSize:") {
      status >> kib;
      break;
    }
    status.ignore(1 << 16, '\n');
  }
  return kib << 10;
}

void set_limit(int resource, rlim_t soft, rlim_t hard) {
  rlimit limit{soft, hard};
  // A limit that cannot be set ends the child before the code runs; the parent sees kThrew with an
  // empty message.
  if (::setrlimit(resource, &limit) != 0) ::_exit(kThrewCode);
}

void write_all(int fd, const std::string& text) {
  // write may take only part of the text, hence the loop. On an error the rest is dropped, and the
  // exit code still tells how the code ended.
  size_t done = 0, size = std::min(text.size(), kMessageLimit);
  while (done < size) {
    ssize_t n = ::write(fd, text.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

[[noreturn]] void run_child(const std::function<std::string()>& code, const ChildLimits& limits,
                            int out) {
  set_limit(RLIMIT_CORE, 0, 0);
  // The soft limit sends SIGXCPU; the hard one sends SIGKILL five seconds of CPU time later, for
  // code that survives the first.
  set_limit(RLIMIT_CPU, limits.cpu_seconds, limits.cpu_seconds + 5);
  // A child blocked on something (a pipe, a lock) uses no CPU; the alarm ends it as well. On a
  // loaded machine a child gets a fraction of a core, so a short CPU limit takes many times its
  // length in wall time: the alarm never comes before two minutes.
  ::alarm(std::max(limits.cpu_seconds * 4, 120u));
  if (limits.file_size > 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    set_limit(RLIMIT_FSIZE, limits.file_size, limits.file_size);
  }
  if (limits.drop_to_user >= 0 && ::geteuid() == 0) {
    // The groups go first: once setuid has given up root, the process may no longer change them.
    gid_t id = static_cast<gid_t>(limits.drop_to_user);
    if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 ||
        ::setuid(static_cast<uid_t>(limits.drop_to_user)) != 0) {
      ::_exit(kThrewCode);
    }
  }
  if (limits.extra_memory > 0 && !address_sanitizer_active()) {
    // RLIMIT_AS counts the whole address space, so what the child already holds is added: 300 MiB
    // held and 64 MiB extra give a limit of 364 MiB.
    rlim_t total = current_address_space() + limits.extra_memory;
    set_limit(RLIMIT_AS, total, total);
  }
  int code_end = kReturnedCode;
  std::string message;
  try {
    message = code();
  } catch (const Failure& failure) {
    code_end = kFailedCode;
    message = failure.what();
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class, which would otherwise turn it into kThrew.
    code_end = kOutOfMemoryCode;
  } catch (const std::exception& e) {
    code_end = kThrewCode;
    message = e.what();
  } catch (...) {
    code_end = kThrewCode;
  }
  write_all(out, message);
  // _exit: the child must not run the parent's exit handlers or flush its buffers a second time.
  ::_exit(code_end);
}

}  // namespace

// GCC defines __SANITIZE_ADDRESS__, Clang answers through __has_feature. The second check is
// nested because a compiler without __has_feature could not parse the call.
bool address_sanitizer_active() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

ChildOutcome run_limited(const std::function<std::string()>& code, const ChildLimits& limits) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::close(pipe_ends[0]);
    run_child(code, limits, pipe_ends[1]);
  }
  ::close(pipe_ends[1]);

  ChildOutcome outcome;
  outcome.memory_limited = limits.extra_memory > 0 && !address_sanitizer_active();
  char buffer[4096];
  // Reads to the end before waiting: a child blocked on a full pipe would never exit. The end
  // comes only when no process holds the write end, which is why the parent has closed its own
  // copy.
  for (;;) {
    ssize_t n = ::read(pipe_ends[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    outcome.message.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipe_ends[0]);

  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed");
  }
  outcome.peak_rss_kib = usage.ru_maxrss;
  if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
    return outcome;
  }
  outcome.exit_code = WEXITSTATUS(status);
  switch (outcome.exit_code) {
    case kReturnedCode: outcome.end = ChildEnd::kReturned; break;
    case kFailedCode: outcome.end = ChildEnd::kFailed; break;
    case kOutOfMemoryCode: outcome.end = ChildEnd::kOutOfMemory; break;
    case kThrewCode: outcome.end = ChildEnd::kThrew; break;
    // Reached, for example, when the code itself calls exit(1).
    default: outcome.end = ChildEnd::kDied; break;
  }
  return outcome;
}

const char* to_string(ChildEnd end) {
  switch (end) {
    case ChildEnd::kReturned: return "returned";
    case ChildEnd::kFailed: return "failed";
    case ChildEnd::kOutOfMemory: return "out of memory";
    case ChildEnd::kThrew: return "threw";
    case ChildEnd::kDied: return "died";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& out, const ChildOutcome& outcome) {
  out << "child " << to_string(outcome.end);
  if (outcome.signal != 0) out << " by signal " << outcome.signal;
  if (outcome.end == ChildEnd::kDied && outcome.signal == 0) out << " with exit code " << outcome.exit_code;
  out << ", peak " << outcome.peak_rss_kib / 1024 << " MiB";
  if (!outcome.message.empty()) out << ": " << outcome.message.substr(0, 2000);
  return out;
}
