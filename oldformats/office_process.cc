#include "oldformats/office_process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

#include "oldformats/office_profile.h"

extern char** environ;

namespace {

// Variables that would lead the program to the user's own files and desktop session; HOME and
// TMPDIR are given again, inside the scratch folder.
const std::string_view kDroppedVariables[] = {
    "HOME",    "TMPDIR",          "TMP",     "TEMP", "DISPLAY", "WAYLAND_DISPLAY",
    "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER",
};

bool dropped(std::string_view entry) {
  std::string_view name = entry.substr(0, entry.find('='));
  return std::find(std::begin(kDroppedVariables), std::end(kDroppedVariables), name) !=
         std::end(kDroppedVariables);
}

// Everything the child needs, made before fork: after it the child may call only
// async-signal-safe functions, since another thread may have held malloc's lock at the fork.
struct ChildPlan {
  std::string program;
  std::string folder;
  std::vector<std::string> argument_texts;
  std::vector<std::string> environment_texts;
  std::vector<char*> argv;
  std::vector<char*> envp;
  std::string uid_map;
  std::string gid_map;
  int highest_fd = 1024;
  pid_t parent = 0;
};

ChildPlan plan_child(const std::string& program, const std::vector<std::string>& arguments,
                     const ScratchFolder& scratch) {
  ChildPlan plan;
  plan.program = program;
  plan.folder = scratch.path();
  plan.argument_texts = {program,       "-env:UserInstallation=" + file_url(scratch.file("profile")),
                         "--headless",  "--invisible", "--nologo", "--nodefault", "--norestore",
                         "--nolockcheck"};
  plan.argument_texts.insert(plan.argument_texts.end(), arguments.begin(), arguments.end());
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!dropped(*entry)) plan.environment_texts.emplace_back(*entry);
  }
  plan.environment_texts.push_back("HOME=" + scratch.file("home"));
  plan.environment_texts.push_back("TMPDIR=" + scratch.file("tmp"));
  for (std::string& text : plan.argument_texts) plan.argv.push_back(text.data());
  plan.argv.push_back(nullptr);
  for (std::string& text : plan.environment_texts) plan.envp.push_back(text.data());
  plan.envp.push_back(nullptr);
  plan.uid_map = std::to_string(::geteuid()) + " " + std::to_string(::geteuid()) + " 1\n";
  plan.gid_map = std::to_string(::getegid()) + " " + std::to_string(::getegid()) + " 1\n";
  struct rlimit files;
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
    plan.highest_fd = static_cast<int>(std::min<rlim_t>(files.rlim_cur, 1 << 16));
  }
  plan.parent = ::getpid();
  return plan;
}

bool write_whole(const char* path, const std::string& text) {
  int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

// Puts the child into a network namespace of its own, which holds only a loopback device that
// is down. Root may make one directly; another user through a user namespace of its own, in
// which it keeps its own user and group ids. Where neither is allowed (a container that
// forbids namespaces) the child runs on; false only when it was left half-way.
bool leave_the_network(const ChildPlan& plan) {
  if (::unshare(CLONE_NEWNET) == 0) return true;
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return true;
  return write_whole("/proc/self/setgroups", "deny") &&
         write_whole("/proc/self/uid_map", plan.uid_map) &&
         write_whole("/proc/self/gid_map", plan.gid_map);
}

[[noreturn]] void fail_in_child(int error_pipe) {
  int error = errno;
  [[maybe_unused]] ssize_t ignored = ::write(error_pipe, &error, sizeof error);
  ::_exit(127);
}

[[noreturn]] void run_child(const ChildPlan& plan, int error_pipe) {
  ::setpgid(0, 0);
  // Should we die first, the program goes with us.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != plan.parent) ::_exit(127);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction by_default = {};
  by_default.sa_handler = SIG_DFL;
  for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    ::sigaction(signal, &by_default, nullptr);
  }
  if (!leave_the_network(plan)) fail_in_child(error_pipe);
  if (::chdir(plan.folder.c_str()) != 0) fail_in_child(error_pipe);
  int null_in = ::open("/dev/null", O_RDONLY);
  int null_out = ::open("/dev/null", O_WRONLY);
  if (null_in < 0 || null_out < 0) fail_in_child(error_pipe);
  if (::dup2(null_in, 0) < 0 || ::dup2(null_out, 1) < 0 || ::dup2(null_out, 2) < 0) {
    fail_in_child(error_pipe);
  }
  // None of our files (the window's display connection, the document) goes to the program.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < plan.highest_fd; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  ::execve(plan.program.c_str(), plan.argv.data(), plan.envp.data());
  fail_in_child(error_pipe);
}

// Whether the child has ended, leaving it unreaped so that its process id, which names the
// group, cannot be taken by another process before the group is killed.
bool has_ended(pid_t child) {
  siginfo_t info = {};
  return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == child;
}

}  // namespace

OfficeRun run_office(const std::string& program, const std::vector<std::string>& arguments,
                     const ScratchFolder& scratch, std::chrono::milliseconds time_limit) {
  seed_office_profile(scratch.file("profile"));
  std::filesystem::create_directory(scratch.file("home"));
  std::filesystem::create_directory(scratch.file("tmp"));
  const ChildPlan plan = plan_child(program, arguments, scratch);

  int error_pipe[2];
  if (::pipe2(error_pipe, O_CLOEXEC) != 0) return {OfficeRun::End::kNotStarted, errno};
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  pid_t child = ::fork();
  if (child < 0) {
    int error = errno;
    ::close(error_pipe[0]);
    ::close(error_pipe[1]);
    return {OfficeRun::End::kNotStarted, error};
  }
  if (child == 0) run_child(plan, error_pipe[1]);
  ::close(error_pipe[1]);
  // Also here, so that the group exists even before the child has run.
  ::setpgid(child, child);

  bool timed_out = false;
  while (!has_ended(child)) {
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      timed_out = true;
      break;
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(20)));
  }
  ::kill(-child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }

  int start_error = 0;
  ssize_t got;
  while ((got = ::read(error_pipe[0], &start_error, sizeof start_error)) < 0 && errno == EINTR) {
  }
  ::close(error_pipe[0]);
  if (got == sizeof start_error) return {OfficeRun::End::kNotStarted, start_error};
  if (timed_out) return {OfficeRun::End::kTimedOut, 0};
  if (WIFSIGNALED(status)) return {OfficeRun::End::kSignalled, WTERMSIG(status)};
  return {OfficeRun::End::kExited, WEXITSTATUS(status)};
}
