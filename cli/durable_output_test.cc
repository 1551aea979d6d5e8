// The outputs' durability as the kernel sees it: the system calls of real runs of the built
// program, recorded by strace, show each new file flushed to the disk before it takes the old
// one's name, the folder flushed after the rename, and the old file never written
// (base/file_replacement.h). Without strace, or where this system forbids tracing, the tests say
// so and are skipped.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>

#include "testing/cli_test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Every call by which a file is opened, written, flushed, renamed or given its owner and mode.
const char kTracedCalls[] =
    "trace=open,openat,creat,write,pwrite64,writev,pwritev,truncate,ftruncate,fsync,fdatasync,"
    "sync_file_range,rename,renameat,renameat2,fchown,fchmod,chown,chmod,close";

std::string strace_path() {
  for (const char* candidate : {"/usr/bin/strace", "/bin/strace"}) {
    if (::access(candidate, X_OK) == 0) return candidate;
  }
  return "";
}

// One system call of the record: "name(arguments) = result", the process id taken off.
struct Call {
  std::string name;
  std::string arguments;
  std::string result;
};

std::vector<Call> calls_in(const std::string& log) {
  static const std::regex kLine(R"(^(?:\[pid +\d+\] |\d+ +)?(\w+)\((.*)\) += (.*)$)");
  std::vector<Call> calls;
  std::istringstream in(log);
  std::string line;
  std::smatch match;
  while (std::getline(in, line)) {
    if (std::regex_match(line, match, kLine)) calls.push_back({match[1], match[2], match[3]});
  }
  return calls;
}

std::string canonical(const std::string& path) { return fs::canonical(path).string(); }

bool is_one_of(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (name == n) return true;
  }
  return false;
}

// With -y, strace writes a descriptor as its number followed by its file: 3</tmp/x/a.xml>; the
// first argument of the calls on a descriptor.
bool on_file(const Call& call, const std::string& path) {
  size_t first = call.arguments.find('<');
  return first != std::string::npos &&
         call.arguments.compare(first, path.size() + 2, "<" + path + ">") == 0;
}

// An open of `path` by any name: the descriptor it gives is shown with its file.
bool opens(const Call& call, const std::string& path) {
  return is_one_of(call.name, {"open", "openat", "creat"}) &&
         call.result.find("<" + path + ">") != std::string::npos;
}

class DurableOutput : public CliTest {
 protected:
  // strace and its options, writing to `log`, then the program, whose arguments follow.
  std::vector<std::string> strace_command(const std::string& log) const {
    // LeakSanitizer cannot work under ptrace and fails the run, so a sanitized program is traced
    // with its leak check off; the suite's other runs keep it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string no_leak_check = "ASAN_OPTIONS=";
    if (asan && *asan) no_leak_check.append(asan).append(":");
    no_leak_check += "detect_leaks=0";
    return {strace_, "-f", "-qq", "-y", "-s", "0", "-e", kTracedCalls, "-E", no_leak_check,
            "-o", log, cli_path()};
  }

  void SetUp() override {
    strace_ = strace_path();
    if (strace_.empty()) GTEST_SKIP() << "strace is not installed (scripts/packages.sh)";
    ProgramResult probe = run_program(strace_, {"-f", "-qq", "-e", "trace=none", "/bin/true"});
    if (probe.exit_code != 0) {
      GTEST_SKIP() << "strace cannot trace here (ptrace is forbidden?): " << probe.err;
    }
    write_document({book_table("Szabó Magda", "Az ajtó", "Emerenc. ISBN: 9789630797306"),
                    book_table("Fekete István", "Tüskevár", "Nyár. ISBN: 9789631194098")});
    cover("Az ajtó.jpg");
    cover("Tüskevár.jpg");
  }

  // The calls of one run of the program with `args` in the test's folder.
  std::vector<Call> traced_run(const std::vector<std::string>& args, int expected_exit = 0) {
    std::string log = file("strace.log");
    std::vector<std::string> all = strace_command(log);
    all.insert(all.end(), args.begin(), args.end());
    ProgramResult r = run_program(all[0], {all.begin() + 1, all.end()}, dir_.path().string());
    EXPECT_EQ(r.exit_code, expected_exit) << r.err;
    std::string record = read_text_file(log);
    fs::remove(log);
    return calls_in(record);
  }

  std::string strace_;
};

// What the record shows of one output replaced: the calls on its temporary file, the rename
// and the flush of its folder, in order.
void expect_replaced_durably(const std::vector<Call>& calls, const std::string& target) {
  SCOPED_TRACE(target);
  const std::string folder = fs::path(target).parent_path().string();
  size_t rename = calls.size();
  std::string temp;
  static const std::regex kRename(R"re(^(?:AT_FDCWD, )?"([^"]+)", (?:AT_FDCWD, )?"([^"]+)".*)re");
  std::smatch match;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (!is_one_of(calls[i].name, {"rename", "renameat", "renameat2"})) continue;
    if (std::regex_match(calls[i].arguments, match, kRename) && match[2] == target) {
      EXPECT_EQ(rename, calls.size()) << "renamed over twice";
      rename = i;
      temp = match[1];
      EXPECT_EQ(calls[i].result, "0");
    }
  }
  ASSERT_LT(rename, calls.size()) << "no rename over " << target;
  EXPECT_EQ(fs::path(temp).parent_path().string(), folder) << "the new file is made beside it";

  // The new file: written, flushed after its last write, closed, and only then renamed.
  std::optional<size_t> last_write, flush, closed;
  for (size_t i = 0; i < rename; ++i) {
    if (!on_file(calls[i], temp)) continue;
    if (is_one_of(calls[i].name, {"write", "pwrite64", "writev", "pwritev"})) last_write = i;
    if (is_one_of(calls[i].name, {"fsync", "fdatasync"}) && calls[i].result == "0") flush = i;
    if (calls[i].name == "close") closed = i;
  }
  ASSERT_TRUE(last_write) << "nothing written to " << temp;
  ASSERT_TRUE(flush) << temp << " is never flushed before the rename";
  EXPECT_GT(*flush, *last_write) << "flushed before its last write";
  ASSERT_TRUE(closed);
  EXPECT_GT(*closed, *flush);

  // The folder, so that the rename itself survives a power cut.
  bool folder_flushed = false;
  for (size_t i = rename + 1; i < calls.size(); ++i) {
    if (on_file(calls[i], folder) && is_one_of(calls[i].name, {"fsync", "fdatasync"})) {
      folder_flushed = true;
    }
  }
  EXPECT_TRUE(folder_flushed) << "the folder " << folder << " is not flushed after the rename";

  // The old file is never written, emptied or created again under its own name.
  for (const Call& call : calls) {
    bool written = on_file(call, target) &&
                   is_one_of(call.name, {"write", "pwrite64", "writev", "pwritev", "ftruncate"});
    bool emptied = opens(call, target) && call.arguments.find("O_TRUNC") != std::string::npos;
    bool truncated = call.name == "truncate";
    EXPECT_FALSE(written || emptied || truncated)
        << "the old file is touched: " << call.name << "(" << call.arguments << ")";
  }
}

TEST_F(DurableOutput, TheImportFileAndThePageAreFlushedBeforeTheyReplaceTheOldOnes) {
  dir_.touch("import.xml", "régi import");
  dir_.touch("lap.html", "régi lap");
  std::vector<Call> calls =
      traced_run({"-o", "import.xml", "--report-html", "lap.html", "konyvek.docx", "képek"});
  ASSERT_FALSE(calls.empty()) << "strace recorded nothing";
  expect_replaced_durably(calls, canonical(file("import.xml")));
  expect_replaced_durably(calls, canonical(file("lap.html")));
  EXPECT_NE(read_text_file(file("import.xml")).find("<isbn>9789631194098</isbn>"),
            std::string::npos);
}

TEST_F(DurableOutput, AFileOfAnotherUserKeepsItsOwnerAndModeWhenRootReplacesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  // chown clears the set-user-id bit, so the mode must be set after the owner.
  for (mode_t mode : {mode_t{0640}, mode_t{04755}, mode_t{0604}}) {
    SCOPED_TRACE(mode);
    std::string path = dir_.touch("import.xml", "régi import");
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::vector<Call> calls = traced_run({"-o", "import.xml", "konyvek.docx", "képek"});
    expect_replaced_durably(calls, canonical(path));
    struct stat after;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
    EXPECT_EQ(after.st_uid, 4321u);
    EXPECT_EQ(after.st_gid, 4322u);
    EXPECT_EQ(after.st_mode & 07777, mode);
    EXPECT_NE(read_text_file(path).find("<books>"), std::string::npos);
  }
}

// Runs `argv` in `dir` with `fd` as its descriptor 7 and no other output; gives its exit status.
int run_with_descriptor_7(const std::vector<std::string>& argv, int fd, const std::string& dir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fd, 7);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A shell's `7>import.xml` with `-o /proc/self/fd/7`: the program writes to the file the shell
// opened for it, which a rename would leave behind with the old text.
TEST_F(DurableOutput, AnOutputUnderProcSelfFdIsWrittenInPlace) {
  std::string path = dir_.touch("import.xml", "régi import, amelyet a héj nyitott meg");
  struct stat before;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::string log = file("strace.log");
  std::vector<std::string> command = strace_command(log);
  command.insert(command.end(), {"-o", "/proc/self/fd/7", "konyvek.docx", "képek"});
  int exit = run_with_descriptor_7(command, fd, dir_.path().string());
  ::close(fd);
  EXPECT_EQ(exit, 0);
  std::vector<Call> calls = calls_in(read_text_file(log));
  fs::remove(log);
  ASSERT_FALSE(calls.empty()) << "strace recorded nothing";
  for (const Call& call : calls) {
    EXPECT_FALSE(is_one_of(call.name, {"rename", "renameat", "renameat2"}))
        << call.name << "(" << call.arguments << ")";
  }
  struct stat after;
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  std::string text = read_text_file(path);
  EXPECT_TRUE(text.starts_with("<?xml")) << text.substr(0, 80);
  EXPECT_NE(text.find("</data>"), std::string::npos);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"import.xml", "konyvek.docx", "képek"}));
}

}  // namespace
