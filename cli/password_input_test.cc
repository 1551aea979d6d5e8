#include "cli/password_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "testing/limited_child.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char kPassword[] = "Titkos jelszó 42";

// In a child of its own, so that a file that blocks the read fails the case instead of the run.
std::string password_or_failure(const std::string& path) {
  ChildLimits limits;
  limits.cpu_seconds = 5;
  ChildOutcome outcome = run_limited([&] { return read_password_file(path); }, limits);
  if (outcome.end == ChildEnd::kReturned) return outcome.message;
  if (outcome.end == ChildEnd::kFailed) return "failure: " + outcome.message;
  std::ostringstream told;
  told << outcome;
  return told.str();
}

// A password file that others may read, or that is not the user's own, has been seen by
// someone else: every way of giving it to others is refused, and so is everything that is not
// a plain file of the user. None of them may block.
TEST(PasswordFileTest, OnlyAPlainFileOfTheUserThatNoOneElseMayReadOrWriteIsTaken) {
  TempDir dir;
  const std::string secret = std::string(kPassword) + "\n";
  auto file = [&](const std::string& name, const std::string& content, mode_t mode) {
    std::string path = dir.touch(name, content);
    ::chmod(path.c_str(), mode);
    return path;
  };
  const std::string good = file("jó", secret, 0600);
  auto refused_as_shared = [](const std::string& path) {
    return "failure: A jelszófájlt csak a tulajdonosa olvashatja: " + path +
           "\nMások is olvashatják vagy írhatják, vagy nem a tiéd; a program nem használja. "
           "Állítsd be így: chmod 600 '" +
           path + "'";
  };
  const std::string link = dir.file("link"), folder = dir.file("mappa"), pipe = dir.file("cső");
  fs::create_symlink(good, link);
  fs::create_directory(folder);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string empty_line = file("üres sor", "\n" + secret, 0600);
  const std::string empty = file("üres", "", 0600);
  struct Case {
    const char* name;
    std::string path;
    std::string result;
  } cases[] = {
      {"for the owner to read and write", good, kPassword},
      {"for the owner to read", file("olvasható", secret, 0400), kPassword},
      {"without a line end", file("sorvég nélkül", kPassword, 0600), kPassword},
      {"with a Windows line end and more lines",
       file("windows", std::string(kPassword) + "\r\nmásik sor\n", 0600), kPassword},
      {"blanks at either end kept", file("szóközök", " a b \n", 0600), " a b "},
      {"the group may read", file("g+r", secret, 0640), refused_as_shared(dir.file("g+r"))},
      {"the group may write", file("g+w", secret, 0620), refused_as_shared(dir.file("g+w"))},
      {"others may read", file("o+r", secret, 0604), refused_as_shared(dir.file("o+r"))},
      {"others may write", file("o+w", secret, 0602), refused_as_shared(dir.file("o+w"))},
      {"an empty first line", empty_line, "failure: A jelszófájl első sora üres: " + empty_line},
      {"an empty file", empty, "failure: A jelszófájl első sora üres: " + empty},
      {"a symbolic link", link, "failure: A jelszófájl nem lehet szimbolikus link: " + link},
      {"a folder", folder, "failure: A jelszófájl nem közönséges fájl: " + folder},
      {"a named pipe no one writes to", pipe,
       "failure: A jelszófájl nem közönséges fájl: " + pipe},
      {"missing", dir.file("nincs"),
       "failure: A jelszófájl nem olvasható: " + dir.file("nincs") +
           "\na fájl nem létezik."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(password_or_failure(c.path), c.result);
  }
  // Root may read a file of another user; it is refused all the same.
  if (::geteuid() == 0) {
    SCOPED_TRACE("another user's");
    const std::string theirs = file("másé", secret, 0600);
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    EXPECT_EQ(password_or_failure(theirs), refused_as_shared(theirs));
  }
}

// A child asking for the password on a new terminal of its own; the test plays the user.
struct TerminalAsk {
  std::string screen;    // what the terminal showed
  std::string answer;    // what the child was given, when it returned
  bool echo_after = false;  // the terminal's echo once the child returned or was ended
  int status = 0;
};

// `prepare` runs in the child on its terminal before it asks; `at_prompt` runs once the prompt
// shows, with the terminal's master side and the child's process id.
TerminalAsk ask_on_new_terminal(const std::function<void(int terminal)>& prepare,
                                const std::function<void(int master, pid_t child)>& at_prompt) {
  TerminalAsk result;
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return result;
  const std::string terminal_name = ::ptsname(master);
  // Held open here too, so that the terminal's settings can be read after the child is gone.
  int terminal = ::open(terminal_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  int answer_pipe[2];
  if (terminal < 0 || ::pipe2(answer_pipe, O_CLOEXEC) != 0) return result;
  pid_t child = ::fork();
  if (child == 0) {
    ::alarm(30);
    ::setsid();
    int own = ::open(terminal_name.c_str(), O_RDWR);  // becomes the controlling terminal
    if (own < 0) ::_exit(120);
    prepare(own);
    std::string answer = ask_password_on_terminal("Jelszó: ");
    [[maybe_unused]] ssize_t ignored = ::write(answer_pipe[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(answer_pipe[1]);
  bool prompted = false;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  for (;;) {
    pollfd ready = {master, POLLIN, 0};
    if (::poll(&ready, 1, 20) > 0) {
      char buffer[256];
      ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n > 0) result.screen.append(buffer, static_cast<size_t>(n));
    }
    if (!prompted && result.screen.ends_with("Jelszó: ")) {
      prompted = true;
      at_prompt(master, child);
    }
    if (::waitpid(child, &result.status, WNOHANG) == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &result.status, 0);
      break;
    }
  }
  for (char c; ::read(answer_pipe[0], &c, 1) == 1;) result.answer += c;
  termios settings;
  result.echo_after = ::tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
  ::close(answer_pipe[0]);
  ::close(terminal);
  ::close(master);
  return result;
}

void type(int master, const std::string& keys) {
  [[maybe_unused]] ssize_t ignored = ::write(master, keys.data(), keys.size());
}

// The password typed is never shown, line editing works even on a terminal left raw, and echo
// comes back both after the answer and when the user breaks off with Ctrl+C.
TEST(PasswordPromptTest, AsksUnseenWithLineEditingAndGivesTheTerminalBack) {
  auto leave_raw = [](int terminal) {
    termios settings;
    ::tcgetattr(terminal, &settings);
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    ::tcsetattr(terminal, TCSANOW, &settings);
  };
  auto as_given = [](int) {};
  const char erase = '\x7f';
  struct Case {
    const char* name;
    std::function<void(int)> prepare;
    std::string keys;  // empty: Ctrl+C is pressed
    std::string answer;
    int signal;
  } cases[] = {
      {"typed", as_given, std::string(kPassword) + "\n", kPassword, 0},
      {"corrected on a terminal left raw", leave_raw,
       std::string(kPassword) + "X" + erase + "\n", kPassword, 0},
      {"broken off", as_given, "", "", SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalAsk ask = ask_on_new_terminal(c.prepare, [&](int master, pid_t child) {
      if (c.keys.empty()) {
        ::kill(child, SIGINT);
      } else {
        type(master, c.keys);
      }
    });
    EXPECT_EQ(ask.screen.find("Titkos"), std::string::npos) << ask.screen;
    EXPECT_TRUE(ask.echo_after);
    if (c.signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(ask.status) && WTERMSIG(ask.status) == c.signal) << ask.status;
    } else {
      EXPECT_TRUE(WIFEXITED(ask.status) && WEXITSTATUS(ask.status) == 0) << ask.status;
      EXPECT_EQ(ask.answer, c.answer);
    }
  }
}

TEST(PasswordPromptTest, WithoutATerminalNothingIsAsked) {
  pid_t child = ::fork();
  if (child == 0) {
    ::alarm(30);
    ::setsid();  // no controlling terminal
    ::_exit(ask_password_on_terminal("Jelszó: ").empty() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
