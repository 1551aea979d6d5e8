#include "oldformats/office_process.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "oldformats/office_profile.h"
#include "testing/limited_child.h"
#include "testing/process_watch.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// A stand-in for LibreOffice: a shell script that does what a test needs and exits.
std::string stand_in(const TempDir& dir, const std::string& body) {
  std::string path = dir.touch("bin/soffice", "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
  return path;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<int> pids_in(const std::string& file) {
  std::vector<int> pids;
  for (const std::string& line : lines_of(read_file(file))) pids.push_back(std::stoi(line));
  return pids;
}

// Makes standard input a pipe holding `text` until the end of the scope, so that a program that
// inherited ours would read it.
class InputFromPipe {
 public:
  // Descriptor 0 is duplicated first, so that the destructor can put it back. Nothing reads while
  // the text is written, so it must fit the pipe's buffer. With the write end closed, a reader
  // gets the text and then end of file instead of waiting for more.
  explicit InputFromPipe(const std::string& text) : saved_(::dup(0)) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
    if (::write(ends[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("write failed");
    }
    ::close(ends[1]);
    ::dup2(ends[0], 0);
    ::close(ends[0]);
  }
  ~InputFromPipe() {
    ::dup2(saved_, 0);
    ::close(saved_);
  }
  // A copy would restore and close the same saved descriptor twice.
  InputFromPipe(const InputFromPipe&) = delete;
  InputFromPipe& operator=(const InputFromPipe&) = delete;

 private:
  int saved_;
};

// Whether this system lets a process have a network namespace of its own, tried in a child.
bool network_namespaces_allowed() {
  pid_t child = ::fork();
  if (child == 0) {
    // The same two attempts, in the same order, as in leave_the_network. They are made after a
    // fork because a successful unshare would move the test process itself into the new namespace.
    bool made = ::unshare(CLONE_NEWNET) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0;
    ::_exit(made ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(OfficeProcessTest, RunsApartFromTheUserTheDesktopAndTheNetwork) {
  TempDir dir;
  const std::string program = stand_in(dir,
                                       "out=$(readlink /proc/$$/fd/1)\n"
                                       "err=$(readlink /proc/$$/fd/2)\n"
                                       "exec > report\n"
                                       "for a in \"$@\"; do echo \"arg:$a\"; done\n"
                                       "tr '\\0' '\\n' < /proc/$$/environ | sed 's/^/env:/'\n"
                                       "echo \"cwd:$(pwd)\"\n"
                                       "echo \"input:$(readlink /proc/$$/fd/0) $(cat)\"\n"
                                       "echo \"output:$out $err\"\n"
                                       "grep -E '^Sig(Blk|Ign)' /proc/$$/status | tr -d '\\t'\n"
                                       "echo \"net:$(readlink /proc/self/ns/net)\"\n"
                                       "echo \"group:$(cut -d ' ' -f 5 /proc/$$/stat) $$\"\n"
                                       "for f in /proc/$$/fd/*; do echo \"fd:$(readlink $f)\"; done\n");
  // The user's own values of what leads to their files and their desktop session.
  const char* const session_variables[] = {
      "HOME",    "TMPDIR",     "TMP",        "TEMP", "DISPLAY", "WAYLAND_DISPLAY",
      "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"};
  std::vector<std::unique_ptr<ScopedEnv>> session;
  for (const char* name : session_variables) {
    session.push_back(std::make_unique<ScopedEnv>(name, dir.file(std::string("user-") + name)));
  }
  const std::string marker = dir.touch("marker");
  int open_file = ::open(marker.c_str(), O_RDONLY);  // without O_CLOEXEC
  // Also at 3, the first descriptor after the standard ones, which a test runner may have taken.
  const int runners_third = ::fcntl(3, F_DUPFD_CLOEXEC, 100);
  ::dup2(open_file, 3);
  ScratchFolder scratch;
  const std::vector<std::string> arguments = {"--convert-to", "docx", "-név szóközzel és ő.doc"};
  OfficeRun run;
  {
    // Our signal mask and ignored signals, which a program inherits, are not the program's:
    // LibreOffice ignoring SIGTERM or SIGPIPE would neither stop nor notice a closed pipe.
    sigset_t blocked, saved_mask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &saved_mask);
    struct sigaction ignore = {}, saved_pipe = {}, saved_hangup = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &saved_pipe);
    ::sigaction(SIGHUP, &ignore, &saved_hangup);
    InputFromPipe typed("a felhasználó gépelése\n");
    run = run_office(program, arguments, scratch, 60s);
    ::sigaction(SIGHUP, &saved_hangup, nullptr);
    ::sigaction(SIGPIPE, &saved_pipe, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &saved_mask, nullptr);
  }
  ::close(open_file);
  if (runners_third >= 0) {
    ::dup2(runners_third, 3);
    ::close(runners_third);
  } else {
    ::close(3);
  }

  EXPECT_EQ(run.end, OfficeRun::End::kExited);
  EXPECT_EQ(run.code, 0);
  std::vector<std::string> args;
  std::map<std::string, std::string> told;
  std::vector<std::string> fds;
  std::map<std::string, std::string> environment;
  for (const std::string& line : lines_of(read_file(scratch.file("report")))) {
    std::string key = line.substr(0, line.find(':')), value = line.substr(line.find(':') + 1);
    if (key == "arg") {
      args.push_back(value);
    } else if (key == "fd") {
      fds.push_back(value);
    } else if (key == "env") {
      // A variable given twice is told with both values.
      std::string& given = environment[value.substr(0, value.find('='))];
      given += (given.empty() ? "" : " and ") + value.substr(value.find('=') + 1);
    } else {
      told[key] = value;
    }
  }
  ASSERT_GE(args.size(), 2u + arguments.size());
  EXPECT_EQ(args[0], "-env:UserInstallation=" + file_url(scratch.file("profile")));
  EXPECT_NE(std::find(args.begin(), args.end(), "--headless"), args.end());
  EXPECT_EQ(std::vector<std::string>(args.end() - arguments.size(), args.end()), arguments);
  EXPECT_TRUE(std::filesystem::exists(scratch.file("profile/user/registrymodifications.xcu")));
  const std::map<std::string, std::string> given_again = {{"HOME", scratch.file("home")},
                                                          {"TMPDIR", scratch.file("tmp")}};
  for (const char* name : session_variables) {
    SCOPED_TRACE(name);
    EXPECT_EQ(environment.contains(name) ? environment[name] : "(none)",
              given_again.contains(name) ? given_again.at(name) : "(none)");
  }
  EXPECT_EQ(environment["PATH"], std::getenv("PATH")) << "the rest of the environment is kept";
  EXPECT_EQ(told["cwd"], scratch.path());
  EXPECT_EQ(told["input"], "/dev/null ");
  EXPECT_EQ(told["output"], "/dev/null /dev/null");
  EXPECT_EQ(told["SigBlk"], "0000000000000000");
  EXPECT_EQ(told["SigIgn"], "0000000000000000");
  std::istringstream group(told["group"]);
  std::string group_id, pid;
  group >> group_id >> pid;
  EXPECT_EQ(group_id, pid) << "the program leads a process group of its own";
  const bool own_network = told["net"] != std::filesystem::read_symlink("/proc/self/ns/net");
  EXPECT_EQ(own_network, network_namespaces_allowed()) << told["net"];
  EXPECT_FALSE(fds.empty());
  for (const std::string& fd : fds) EXPECT_NE(fd, marker) << "a file of ours reached the program";
}

TEST(OfficeProcessTest, TheTimeLimitEndsTheProgramAndAllItStarted) {
  TempDir dir;
  const std::string pids = dir.file("pids");
  // A shell script runs without job control, so the background sleep stays in the shell's process
  // group and one kill of that group ends both. The wait holds the shell far beyond the 300 ms
  // limit.
  const std::string program =
      stand_in(dir, "echo $$ > '" + pids + "'\nsleep 300 &\necho $! >> '" + pids + "'\nwait\n");
  ScratchFolder scratch;
  OfficeRun run = run_office(program, {}, scratch, 300ms);
  EXPECT_EQ(run.end, OfficeRun::End::kTimedOut);
  // An empty list would let the next check pass without proving anything.
  ASSERT_EQ(pids_in(pids).size(), 2u);
  EXPECT_EQ(still_running(pids_in(pids)), std::vector<int>());
}

TEST(OfficeProcessTest, TellsHowTheProgramEndedAndLeavesNothingRunning) {
  TempDir dir;
  const std::string pids = dir.file("pids");
  struct Case {
    const char* name;
    std::string script;  // empty: no program
    mode_t mode;
    OfficeRun::End end;
    int code;
  } cases[] = {
      {"exit status, a child left behind",
       "sleep 300 &\necho $! > '" + pids + "'\nexit 3\n", 0755, OfficeRun::End::kExited, 3},
      {"a crash", "echo $$ > '" + pids + "'\nkill -SEGV $$\n", 0755, OfficeRun::End::kSignalled,
       SIGSEGV},
      {"a program that may not run", "exit 0\n", 0644, OfficeRun::End::kNotStarted, EACCES},
      {"no program", "", 0, OfficeRun::End::kNotStarted, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last two cases write no ids, so those of an earlier case must not be left to read.
    std::filesystem::remove(pids);
    std::string program = dir.file("missing");
    if (!c.script.empty()) {
      program = stand_in(dir, c.script);
      ::chmod(program.c_str(), c.mode);
    }
    ScratchFolder scratch;
    OfficeRun run = run_office(program, {}, scratch, 60s);
    EXPECT_EQ(run.end, c.end);
    EXPECT_EQ(run.code, c.code);
    // In the first case the shell exits with 3 while its sleep goes on, so this checks the kill
    // that follows a normal exit.
    EXPECT_EQ(still_running(pids_in(pids)), std::vector<int>());
  }
}

// Killed in the middle of a conversion (by the user, by the desktop at logout), the program takes
// LibreOffice with it, which would otherwise run on, holding the document.
TEST(OfficeProcessTest, TheProgramEndsWhenWeAreKilled) {
  TempDir dir;
  ScopedEnv tmpdir("TMPDIR", dir.path().string());  // the scratch folder we leave behind
  const std::string pids = dir.file("pids");
  const std::string program = stand_in(dir, "echo $$ > '" + pids + "'\nexec sleep 300\n");
  pid_t us = ::fork();
  ASSERT_GE(us, 0);
  if (us == 0) {
    ScratchFolder scratch;
    run_office(program, {}, scratch, 60s);
    ::_exit(0);
  }
  for (int i = 0; i < 500 && pids_in(pids).empty(); ++i) std::this_thread::sleep_for(20ms);
  ::kill(us, SIGKILL);
  ::waitpid(us, nullptr, 0);
  ASSERT_EQ(pids_in(pids).size(), 1u);
  EXPECT_EQ(still_running(pids_in(pids)), std::vector<int>());
  for (int pid : pids_in(pids)) ::kill(pid, SIGKILL);
}

// A user other than root gets its own network namespace through a user namespace, in which it
// keeps its own user and group ids, so that what LibreOffice writes stays the user's. Root would
// take the direct way, so the child gives up root.
TEST(OfficeProcessTest, WithoutRootTheProgramIsApartFromTheNetworkAsItsOwnUser) {
  TempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  ScopedEnv tmpdir("TMPDIR", dir.path().string());
  ChildLimits limits;
  limits.cpu_seconds = 20;
  limits.drop_to_user = kNobodyUser;
  ChildOutcome outcome = run_limited(
      [] {
        // Giving up root made the child undumpable, which leaves its /proc files root's; a
        // program a user starts is dumpable.
        ::prctl(PR_SET_DUMPABLE, 1);
        ScratchFolder scratch;
        const std::string program = scratch.file("soffice");
        write_file(program,
                   "#!/bin/sh\nexec > report\necho \"$(readlink /proc/self/ns/net) $(id -u) "
                   "$(id -g)\"\n");
        ::chmod(program.c_str(), 0755);
        OfficeRun run = run_office(program, {}, scratch, 20s);
        if (run.end != OfficeRun::End::kExited || run.code != 0) {
          return "ended " + std::to_string(static_cast<int>(run.end)) + " " +
                 std::to_string(run.code);
        }
        std::istringstream report(read_file(scratch.file("report")));
        std::string network, uid, gid;
        report >> network >> uid >> gid;
        const bool apart = network != std::filesystem::read_symlink("/proc/self/ns/net");
        const bool as_allowed = apart == network_namespaces_allowed();
        return std::string(as_allowed ? "as allowed " : "not as allowed ") + uid + " " + gid;
      },
      limits);
  const std::string ids = std::to_string(::geteuid() == 0 ? kNobodyUser : ::geteuid()) + " " +
                          std::to_string(::geteuid() == 0 ? kNobodyUser : ::getegid());
  EXPECT_EQ(outcome.end, ChildEnd::kReturned) << outcome;
  EXPECT_EQ(outcome.message, "as allowed " + ids);
}

}  // namespace
