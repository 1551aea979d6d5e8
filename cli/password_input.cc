/*
 * Gets a password from the first line of a file or from the controlling terminal with echo turned
 * off. The file is opened first and then checked through its descriptor, so the file checked is
 * the one read; every refusal is a Failure. The terminal prompt shares its settings and descriptor
 * with a signal handler through two globals, so only one prompt may run at a time. Without a
 * terminal it returns an empty text and does not throw.
 */
#include "cli/password_input.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/failure.h"
#include "base/file_error.h"

namespace {

// The terminal's settings while echo is off, for a signal that ends the program meanwhile.
int terminal_fd = -1;
// Valid only while terminal_fd is not negative, so it has to be filled before that is set.
termios saved_settings;

// Puts echo back, then lets the signal take its default effect, so the parent process still sees
// the program ended by that signal.
void restore_and_reraise(int signal_number) {
  if (terminal_fd >= 0) ::tcsetattr(terminal_fd, TCSAFLUSH, &saved_settings);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void write_all(int fd, const std::string& text) {
  // write() may take only part of the text, so it goes on from where it stopped. Any error but an
  // interruption ends it silently.
  for (size_t done = 0; done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

std::string read_password_file(const std::string& path) {
  // Without O_NONBLOCK a named pipe would hold the open until someone writes to it; a regular
  // file reads the same either way.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    // Saved at once, because later calls may change errno. O_NOFOLLOW makes open() fail with ELOOP
    // on a symbolic link.
    int error = errno;
    if (error == ELOOP) {
      throw Failure("A jelszófájl nem lehet szimbolikus link: " + path);
    }
    throw Failure("A jelszófájl nem olvasható: " + path + "\n" + file_read_error_cause(error));
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw Failure("A jelszófájl nem közönséges fájl: " + path);
  }
  // The mask covers all rights of group and others: 0640 & 077 leaves 040 and is refused, 0600
  // leaves 0.
  if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    ::close(fd);
    throw Failure("A jelszófájlt csak a tulajdonosa olvashatja: " + path +
                  "\nMások is olvashatják vagy írhatják, vagy nem a tiéd; a program nem használja. "
                  "Állítsd be így: chmod 600 '" + path + "'");
  }
  std::string content;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    content.append(buffer, static_cast<size_t>(n));
    // Only the first line counts, so a huge file is not read to its end.
    if (content.size() > 64 * 1024) break;
  }
  ::close(fd);
  // Without a newline find() gives npos and the whole content is the password. A line end of
  // "\r\n" loses its '\r' below.
  std::string password = content.substr(0, content.find('\n'));
  if (password.ends_with('\r')) password.pop_back();
  std::fill(content.begin(), content.end(), '\0');
  if (password.empty()) throw Failure("A jelszófájl első sora üres: " + path);
  return password;
}

std::string ask_password_on_terminal(const std::string& prompt) {
  int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return "";
  termios settings;
  if (::tcgetattr(fd, &settings) != 0) {
    ::close(fd);
    return "";
  }
  // Settings first, descriptor second, handlers last: a signal must never find a descriptor
  // without settings to restore.
  saved_settings = settings;
  terminal_fd = fd;
  struct sigaction restore {}, old_interrupt {}, old_terminate {}, old_hangup {};
  restore.sa_handler = restore_and_reraise;
  ::sigaction(SIGINT, &restore, &old_interrupt);
  ::sigaction(SIGTERM, &restore, &old_terminate);
  ::sigaction(SIGHUP, &restore, &old_hangup);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // Line mode lets the terminal handle corrections, so read() delivers only the finished line.
  settings.c_lflag |= ICANON;
  // Echo goes off before the prompt shows, so that nothing typed after it can be seen.
  ::tcsetattr(fd, TCSAFLUSH, &settings);
  write_all(fd, prompt);
  std::string password;
  for (char c;;) {
    ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // End of input or an error also ends the entry, keeping what was read so far.
    if (n <= 0 || c == '\n') break;
    password += c;
  }
  ::tcsetattr(fd, TCSAFLUSH, &saved_settings);
  write_all(fd, "\n");
  ::sigaction(SIGINT, &old_interrupt, nullptr);
  ::sigaction(SIGTERM, &old_terminate, nullptr);
  ::sigaction(SIGHUP, &old_hangup, nullptr);
  terminal_fd = -1;
  ::close(fd);
  return password;
}
