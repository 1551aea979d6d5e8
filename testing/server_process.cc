/*
 * Runs a server as a child process for as long as a test needs it. The constructor forks; the
 * child points its output at the log file, sets up private mounts if asked, and execs, while the
 * parent polls the port and the child's exit in turn. The methods share pid_: positive while there
 * is a child to signal and reap, -1 afterwards, which turns stop() and the session methods into
 * no-ops. The server's sessions are not recorded anywhere but looked up in /proc at each call.
 */
#include "testing/server_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "testing/loopback_socket.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The probe is a full connection, so the server sees each successful one as a client that leaves
// without sending anything.
bool accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback_address(port);
  bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// Every process below `root`, found by the parent ids of /proc.
std::vector<pid_t> descendants(pid_t root) {
  std::vector<std::pair<pid_t, pid_t>> parents;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return {};
  while (dirent* entry = ::readdir(proc)) {
    pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name stands in parentheses and may itself hold spaces or ')', so its end is
    // searched from the right. In "42 (a) b) S 7 ..." the text from close + 2 is "S 7 ...", which
    // gives the state S and the parent 7. A process that ended since readdir() leaves the line
    // empty and is skipped.
    size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t parent;
    if (rest >> state >> parent) parents.push_back({pid, parent});
  }
  ::closedir(proc);
  std::vector<pid_t> found = {root};
  // The list is its own work queue: children appended here are visited in later rounds. From root
  // 10 with the pairs {11, 10} and {12, 11} it grows to 10, 11, 12, and the root is dropped at the
  // end. Indexes are used because push_back may move the elements.
  for (size_t i = 0; i < found.size(); ++i) {
    for (const auto& [pid, parent] : parents) {
      if (parent == found[i]) found.push_back(pid);
    }
  }
  found.erase(found.begin());
  return found;
}

// In the child, before exec: only system calls, and a message to the log on failure.
[[noreturn]] void child_fails(const char* what) {
  // Read before the first write, which could change errno.
  const char* reason = std::strerror(errno);
  ssize_t ignored = ::write(2, what, std::strlen(what));
  ignored = ::write(2, ": ", 2);
  ignored = ::write(2, reason, std::strlen(reason));
  ignored = ::write(2, "\n", 1);
  (void)ignored;
  ::_exit(127);
}

void enter_private_mounts() {
  if (::unshare(CLONE_NEWNS) != 0) child_fails("unshare(CLONE_NEWNS)");
  // A new mount namespace can still share mount events with the one it was copied from. Without
  // this step the test's mounts could spread to the rest of the machine.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    child_fails("mount --make-rprivate /");
  }
}

}  // namespace

ServerProcess::ServerProcess(const ServerLaunch& launch) : launch_(launch) {
  // The argument pointers and the mount options are prepared before the fork, so that the child
  // need not allocate memory. The pointers lead into launch_, the object's own copy. A disk of
  // 65536 bytes becomes "size=65536".
  std::vector<char*> argv;
  for (std::string& arg : launch_.argv) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> sizes;
  for (const auto& disk : launch_.small_disks) {
    sizes.push_back("size=" + std::to_string(disk.second));
  }
  bool own_mounts = !launch_.bind_files.empty() || !launch_.small_disks.empty();

  pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // dup2 gives copies without the close-on-exec flag, so 1 and 2 outlive the exec while `log`
    // itself does not. Until both are in place there is nowhere to report to, hence the bare exit.
    int log = ::open(launch_.log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log < 0 || ::dup2(log, 1) < 0 || ::dup2(log, 2) < 0) ::_exit(127);
    int null = ::open("/dev/null", O_RDONLY);
    if (null < 0 || ::dup2(null, 0) < 0) ::_exit(127);
    // A group of its own, so that a terminal's signals reach the test and not the server; and
    // an end with the test, also when the test crashes or is killed.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after the prctl call. If the test ended
    // before it, the child already has another parent and must end by itself.
    if (::getppid() != parent) ::_exit(127);
    if (own_mounts) {
      enter_private_mounts();
      for (const auto& [file, system_file] : launch_.bind_files) {
        if (::mount(file.c_str(), system_file.c_str(), nullptr, MS_BIND, nullptr) != 0) {
          child_fails(system_file.c_str());
        }
      }
      for (size_t i = 0; i < launch_.small_disks.size(); ++i) {
        const char* folder = launch_.small_disks[i].first.c_str();
        if (::mount("tmpfs", folder, "tmpfs", 0, sizes[i].c_str()) != 0) child_fails(folder);
      }
    }
    ::execv(argv[0], argv.data());
    child_fails(argv[0]);
  }

  Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
  while (!accepts(launch_.port)) {
    int status;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has reaped the child, so its id may soon belong to another process; -1 keeps it
      // from being signalled.
      pid_ = -1;
      throw std::runtime_error(launch_.argv[0] + " ended at once:\n" + log());
    }
    if (Clock::now() > deadline) {
      // Called by hand because the destructor does not run when a constructor throws.
      stop();
      throw std::runtime_error(launch_.argv[0] + " did not listen within 10 s:\n" + log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Another test's server may have taken the port first, while this one failed to bind.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  int status;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    throw std::runtime_error(launch_.argv[0] + " ended at once:\n" + log());
  }
}

ServerProcess::~ServerProcess() { stop(); }

void ServerProcess::stop() {
  if (pid_ <= 0) return;
  // Sessions go first: once the server is gone its children get another parent, and descendants()
  // would no longer find them. SIGKILL also ends those that pause_sessions() stopped.
  kill_sessions();
  ::kill(pid_, SIGTERM);
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
  int status;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
}

void ServerProcess::kill_sessions() {
  if (pid_ <= 0) return;
  for (pid_t session : descendants(pid_)) ::kill(session, SIGKILL);
}

void ServerProcess::pause_sessions() {
  if (pid_ <= 0) return;
  for (pid_t session : descendants(pid_)) ::kill(session, SIGSTOP);
}

std::string ServerProcess::log() const { return read_file(launch_.log_file); }

// The listener is closed again at once, so another program can take the port before the caller
// does; SftpServer's constructor retries for that reason.
int free_local_port() {
  int port = 0;
  ::close(listen_on_loopback(port));
  return port;
}

std::string mount_namespace_refusal() {
  static const std::string refusal = [] {
    if (::geteuid() != 0) return std::string("the tests do not run as root");
    pid_t pid = ::fork();
    if (pid == 0) {
      // Tried in a forked child, because unshare would move the test process itself into the new
      // namespace. The static keeps the answer for the rest of the run.
      bool ok = ::unshare(CLONE_NEWNS) == 0 &&
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
      ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::string();
    return std::string("this machine refuses a private mount namespace (unshare, mount)");
  }();
  return refusal;
}

void run_helper(const std::vector<std::string>& argv) {
  std::vector<std::string> args(argv.begin() + 1, argv.end());
  ProgramResult result = run_program(argv[0], args);
  if (result.exit_code != 0) {
    throw std::runtime_error(argv[0] + " failed (" + std::to_string(result.exit_code) +
                             "): " + result.err);
  }
}

std::string find_program(const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}
