/*
 * Plays an FTP server on the loopback address for tests, with its files and folders in memory. One
 * background thread accepts clients one after another: serve() takes a connection, converse() cuts
 * it into command lines, and answer() carries each out, using a separate data connection for
 * listings and contents. The test's thread fills and reads the same maps, so both sides take
 * mutex_. The behaviour given at construction makes chosen commands fail or misbehave.
 */
#include "testing/fake_ftp_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "testing/loopback_socket.h"

namespace {

// How often the loops look whether the server stops, and how long a data connection may take.
constexpr int kLookMs = 20;
constexpr int kDataWaitMs = 5000;
// An endless listing ends after this much all the same, should the client never stop it.
constexpr size_t kEndlessCap = size_t{2} << 30;

// `text` starts with the three-digit code and a space, which marks a one-line reply. A failed send
// is not reported; converse() notices a lost client when it next reads.
void reply(int control, const std::string& text) { send_all(control, text + "\r\n"); }

// A line in the style of ls -l: ('-', 5, "0") gives "-rw-r--r--   1 anna anna 5 Jan 01  2024 0".
// The date and owner are fixed.
std::string listing_line(char type, size_t size, const std::string& name) {
  return std::string(1, type) + "rw-r--r--   1 anna anna " + std::to_string(size) +
         " Jan 01  2024 " + name + "\r\n";
}

}  // namespace

// Listening starts before the thread, so port_ is known and a client can connect as soon as the
// constructor returns.
FakeFtpServer::FakeFtpServer(const FakeFtpBehaviour& behaviour) : behaviour_(behaviour) {
  listener_ = listen_on_loopback(port_);
  thread_ = std::thread([this] { serve(); });
}

// The thread is joined before the listener is closed, because it polls that descriptor until it
// sees stopping_. When idle it does so within one kLookMs wait; a running transfer can take
// longer.
FakeFtpServer::~FakeFtpServer() {
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

std::string FakeFtpServer::address() const {
  return "ftp://anna@127.0.0.1:" + std::to_string(port_) + "/www";
}

// The password is arbitrary, since answer() accepts any PASS unless a refusal is set for it.
ConnectOptions FakeFtpServer::client_options(const std::string& home) const {
  ConnectOptions o;
  o.password = "titok";
  o.allow_plain_ftp = true;
  o.home = home;
  o.timeout_seconds = 5;
  o.stall_seconds = 5;
  return o;
}

void FakeFtpServer::add_file(const std::string& path, const std::string& content) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_[path] = content;
  // Adds the parent folders too: "/www/a/b.txt" brings "/www/a" and "/www". The loop stops at the
  // leading slash, so the root is not added here.
  for (size_t slash = path.rfind('/'); slash != 0 && slash != std::string::npos;
       slash = path.rfind('/', slash - 1)) {
    folders_.insert(path.substr(0, slash));
  }
}

// Gives a copy made under the lock, since the serving thread may change the map while the test
// looks at it.
std::map<std::string, std::string> FakeFtpServer::files() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return files_;
}

std::vector<std::string> FakeFtpServer::commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

void FakeFtpServer::serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The wait is short so that stopping_ is checked again even when no client comes.
    if (::poll(&waiting, 1, kLookMs) <= 0) continue;
    int control = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (control < 0) continue;
    bound_socket_waits(control, 2);
    converse(control);
    ::close(control);
  }
}

// The working folder, the pending rename and the passive listener belong to one connection and
// start afresh with the next; files and folders remain.
void FakeFtpServer::converse(int control) {
  reply(control, "220 Teszt FTP");
  std::string cwd = "/", rename_from, pending;
  int passive = -1;
  char buffer[4096];
  while (!stopping_) {
    // TCP does not keep line borders: after "USER anna\r\nPA" the first command is answered and
    // "PA" waits in `pending` for its rest. Complete lines are used up before more is read.
    size_t end = pending.find("\r\n");
    if (end != std::string::npos) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 2);
      // QUIT ends the connection without a reply and does not appear in commands().
      if (line == "QUIT") break;
      answer(control, line, cwd, rename_from, passive);
      continue;
    }
    pollfd waiting{control, POLLIN, 0};
    if (::poll(&waiting, 1, kLookMs) <= 0) continue;
    ssize_t n = ::recv(control, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
  }
  if (passive >= 0) ::close(passive);
}

// Holds the lock for the whole command except while data moves. The reference arguments carry what
// one command leaves for a later one, such as RNFR for RNTO.
void FakeFtpServer::answer(int control, const std::string& line, std::string& cwd,
                           std::string& rename_from, int& passive) {
  size_t space = line.find(' ');
  std::string verb = line.substr(0, space);
  std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
  std::unique_lock<std::mutex> lock(mutex_);
  // Noted before the refusals are looked at, so refused commands are listed too; of PASS only the
  // verb is kept.
  commands_.push_back(verb == "PASS" ? "PASS" : line);
  std::string path = resolve(cwd, argument);
  bool is_file = files_.count(path) > 0;
  // Refusals come first, so a refused command changes nothing. An empty refusal text cuts the
  // connection instead of answering, and the next read in converse() then ends the conversation.
  if (auto refusal = behaviour_.refusals.find(verb); refusal != behaviour_.refusals.end()) {
    if (refusal->second.empty()) {
      ::shutdown(control, SHUT_RDWR);
      return;
    }
    return reply(control, refusal->second);
  }
  if (verb == "USER") return reply(control, "331 Jelszó?");
  if (verb == "PASS") return reply(control, "230 Bent vagy");
  if (verb == "PWD") return reply(control, "257 \"/\"");
  if (verb == "TYPE" || verb == "NOOP" || verb == "OPTS") return reply(control, "200 OK");
  if (verb == "SITE") return reply(control, "200 OK");
  if (verb == "REST") return reply(control, "350 OK");
  if (verb == "CWD") {
    if (folders_.count(path) == 0) return reply(control, "550 Nincs ilyen mappa");
    cwd = path;
    return reply(control, "250 OK");
  }
  if (verb == "MKD") {
    folders_.insert(path);
    return reply(control, "257 \"" + path + "\" kész");
  }
  if (verb == "DELE") {
    if (files_.erase(path) == 0) return reply(control, "550 Nincs ilyen fájl");
    return reply(control, "250 OK");
  }
  if (verb == "SIZE") {
    if (!behaviour_.knows_size) return reply(control, "500 Ismeretlen parancs");
    if (!is_file) return reply(control, "550 Nincs ilyen fájl");
    return reply(control, "213 " + std::to_string(files_[path].size()));
  }
  // MDTM also sets a time when 14 digits and a space precede the name, as in "20240101120000
  // /www/a.txt", where the space is at index 14. The time itself is not stored.
  if (verb == "MFMT" || (verb == "MDTM" && argument.size() > 15 && argument[14] == ' ')) {
    return reply(control, behaviour_.sets_times ? "213 OK" : "550 Nem állítható");
  }
  if (verb == "MDTM") {
    return reply(control, is_file ? "213 20240101000000" : "550 Nincs ilyen fájl");
  }
  if (verb == "RNFR") {
    if (!is_file) return reply(control, "550 Nincs ilyen fájl");
    rename_from = path;
    return reply(control, "350 Tovább");
  }
  if (verb == "RNTO") {
    // With rename_does_nothing the client still hears 250 while the files stay under their old
    // names.
    if (!behaviour_.rename_does_nothing) {
      files_[path] = files_[rename_from];
      files_.erase(rename_from);
    }
    return reply(control, "250 Átnevezve");
  }
  if (verb == "EPSV") {
    // A new EPSV replaces a listener that was not used. The reply carries only the port; the
    // client connects to the host of its control connection.
    if (passive >= 0) ::close(passive);
    int port;
    passive = listen_on_loopback(port);
    return reply(control, "229 Passzív (|||" + std::to_string(port) + "|)");
  }
  if (verb == "LIST" || verb == "RETR" || verb == "STOR") {
    if (passive < 0) return reply(control, "425 Előbb EPSV");
    if (verb == "RETR" && !is_file) return reply(control, "550 Nincs ilyen fájl");
    reply(control, "150 Jön");
    bool whole;
    if (verb == "STOR") {
      // The lock is released while the data moves, so that files() and commands() do not wait for
      // a slow client. What arrived is stored even if the transfer broke off, together with the
      // 426 reply.
      lock.unlock();
      std::string bytes;
      whole = receive_data(passive, bytes);
      lock.lock();
      files_[resolve(cwd, argument)] = bytes;
    } else {
      // Copied under the lock, because the sending below runs without it. LIST shows the working
      // folder whatever its argument says.
      std::string bytes = verb == "RETR" ? files_[path] : listing(cwd);
      lock.unlock();
      whole = send_data(passive, bytes, verb == "LIST" && behaviour_.endless_listing);
    }
    ::close(passive);
    // A listener serves one transfer; the next needs its own EPSV, or gets 425.
    passive = -1;
    return reply(control, whole ? "226 Kész" : "426 Megszakadt");
  }
  reply(control, "500 Ismeretlen parancs");
}

namespace {

// Gives -1 if the client does not connect within kDataWaitMs, so that it cannot hold up the
// server's thread for good.
int accept_data(int passive) {
  pollfd waiting{passive, POLLIN, 0};
  if (::poll(&waiting, 1, kDataWaitMs) <= 0) return -1;
  int data = ::accept4(passive, nullptr, nullptr, SOCK_CLOEXEC);
  if (data >= 0) bound_socket_waits(data, 2);
  return data;
}

}  // namespace

// In the endless case one block of at least 64 KiB of listing lines is sent again and again after
// `bytes`, until a send fails, the server stops or kEndlessCap is reached. Only a failed send
// makes the result false.
bool FakeFtpServer::send_data(int passive, const std::string& bytes, bool endless) {
  int data = accept_data(passive);
  if (data < 0) return false;
  bool whole = send_all(data, bytes);
  if (endless) {
    std::string more;
    for (int i = 0; more.size() < 64 * 1024; ++i) more += listing_line('-', 5, std::to_string(i));
    for (size_t sent = 0; whole && sent < kEndlessCap && !stopping_; sent += more.size()) {
      whole = send_all(data, more);
    }
  }
  ::close(data);
  return whole;
}

bool FakeFtpServer::receive_data(int passive, std::string& bytes) {
  int data = accept_data(passive);
  if (data < 0) return false;
  char buffer[64 * 1024];
  ssize_t n;
  while ((n = ::recv(data, buffer, sizeof buffer, 0)) > 0) {
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(data);
  // In FTP's stream mode the sender marks the end by closing, which recv reports as 0; a negative
  // value means that the transfer broke. The bytes received so far stay in `bytes` either way.
  return n == 0;
}

// Brings a path to the form of the map keys: in "/www", "a.txt" becomes "/www/a.txt", and an empty
// argument gives "/www" once the trailing slash is cut. "." and ".." are not resolved.
std::string FakeFtpServer::resolve(const std::string& cwd, const std::string& path) const {
  std::string full = path.starts_with('/') ? path : (cwd == "/" ? "/" : cwd + "/") + path;
  while (full.size() > 1 && full.ends_with('/')) full.pop_back();
  return full;
}

// Reads the shared maps without locking, so the caller must hold mutex_. Only direct children are
// listed: for "/www", "/www/a.txt" shows as "a.txt", while "/www/b/c.txt" is skipped because a
// slash follows the prefix.
std::string FakeFtpServer::listing(const std::string& folder) const {
  std::string text;
  std::string prefix = folder == "/" ? "/" : folder + "/";
  for (const auto& [path, content] : files_) {
    if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos) {
      text += listing_line('-', content.size(), path.substr(prefix.size()));
    }
  }
  for (const std::string& path : folders_) {
    // The size check keeps the root out of its own listing, where its name would be empty.
    if (path.starts_with(prefix) && path.size() > prefix.size() &&
        path.find('/', prefix.size()) == std::string::npos) {
      text += listing_line('d', 4096, path.substr(prefix.size()));
    }
  }
  for (const std::string& line : behaviour_.extra_listing_lines) text += line + "\r\n";
  return text;
}
