/*
 * Starts small shell scripts through run_office and checks what they saw, how their end was told
 * and whether a process of theirs still runs. A script answers through files: a report in the
 * scratch folder, or process ids at a path written into its text. The checks read them after
 * run_office has returned, while the folder that holds them still exists.
 */
#include "oldformats/office_process.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "oldformats/office_profile.h"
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
  // Its output would go to /dev/null, so the script opens report itself, in its current folder. $$
  // stays the script's own id even inside $(...), so /proc/$$ shows its files and group and not
  // those of readlink or cut. ${DISPLAY-none} gives none only for an unset variable.
  const std::string program = stand_in(dir,
                                       "exec > report\n"
                                       "for a in \"$@\"; do echo \"arg:$a\"; done\n"
                                       "echo \"home:$HOME\"\n"
                                       "echo \"tmpdir:$TMPDIR\"\n"
                                       "echo \"cwd:$(pwd)\"\n"
                                       "echo \"display:${DISPLAY-none}\"\n"
                                       "echo \"bus:${DBUS_SESSION_BUS_ADDRESS-none}\"\n"
                                       "echo \"input:$(readlink /proc/$$/fd/0) $(cat)\"\n"
                                       "echo \"net:$(readlink /proc/self/ns/net)\"\n"
                                       "echo \"group:$(cut -d ' ' -f 5 /proc/$$/stat) $$\"\n"
                                       "for f in /proc/$$/fd/*; do echo \"fd:$(readlink $f)\"; done\n");
  ScopedEnv display("DISPLAY", ":7");
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/0/bus");
  ScopedEnv home("HOME", std::nullopt);  // as in CI
  const std::string marker = dir.touch("marker");
  // Would stay open across execve if run_child did not mark it close-on-exec.
  int open_file = ::open(marker.c_str(), O_RDONLY);  // without O_CLOEXEC
  ScratchFolder scratch;
  const std::vector<std::string> arguments = {"--convert-to", "docx", "-név szóközzel és ő.doc"};
  OfficeRun run;
  {
    InputFromPipe typed("a felhasználó gépelése\n");
    run = run_office(program, arguments, scratch, 60s);
  }
  ::close(open_file);

  EXPECT_EQ(run.end, OfficeRun::End::kExited);
  EXPECT_EQ(run.code, 0);
  std::vector<std::string> args;
  std::map<std::string, std::string> told;
  std::vector<std::string> fds;
  for (const std::string& line : lines_of(read_file(scratch.file("report")))) {
    std::string key = line.substr(0, line.find(':')), value = line.substr(line.find(':') + 1);
    if (key == "arg") {
      args.push_back(value);
    } else if (key == "fd") {
      fds.push_back(value);
    } else {
      told[key] = value;
    }
  }
  // Stops the test on a short list, since args[0] and the last three entries are used below.
  ASSERT_GE(args.size(), 2u + arguments.size());
  EXPECT_EQ(args[0], "-env:UserInstallation=" + file_url(scratch.file("profile")));
  EXPECT_NE(std::find(args.begin(), args.end(), "--headless"), args.end());
  EXPECT_EQ(std::vector<std::string>(args.end() - arguments.size(), args.end()), arguments);
  EXPECT_TRUE(std::filesystem::exists(scratch.file("profile/user/registrymodifications.xcu")));
  EXPECT_EQ(told["home"], scratch.file("home"));
  EXPECT_EQ(told["tmpdir"], scratch.file("tmp"));
  EXPECT_EQ(told["cwd"], scratch.path());
  EXPECT_EQ(told["display"], "none");
  EXPECT_EQ(told["bus"], "none");
  // The blank after /dev/null is the script's own, with nothing from cat behind it. An inherited
  // pipe would show another link and the typed text.
  EXPECT_EQ(told["input"], "/dev/null ");
  std::istringstream group(told["group"]);
  std::string group_id, pid;
  group >> group_id >> pid;
  EXPECT_EQ(group_id, pid) << "the program leads a process group of its own";
  // The link's text identifies the namespace, so equal texts mean that the program shared ours.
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

}  // namespace
