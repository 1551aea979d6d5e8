#include "upload/ssh_login.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/failure.h"
#include "upload/connection_texts.h"
#include "upload/server_text.h"
#include "upload/stall_watch.h"
#include "upload/tcp_connect.h"

namespace {

// How long a login that waits for the server sleeps before it asks libssh again: libssh may
// want another call with nothing new on the socket.
constexpr int kLoginLookMs = 5;

// How long the end of a session waits for the server to close its side: a round trip on any
// line a librarian uses. A server gone silent holds the end of a run no longer.
constexpr int kGoodbyeMs = 500;

// After the disconnect message, the server closes its side. Closing ours first, with the server's
// last messages (the channel's close) unread or still coming, answers them with a reset, and a
// link that drops what it holds at a reset (bench/latency_proxy.cc does) loses the disconnect
// message: the server logs a broken connection instead of the goodbye. Reads what comes until
// the server has closed.
void await_close(int fd, int most_ms) {
  ::shutdown(fd, SHUT_WR);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(most_ms);
  char unread[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd waiting{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return;
    if (::read(fd, unread, sizeof unread) <= 0) return;
  }
}

// The first source that gives a folder wins: the option, then $HOME, then the password database.
// An empty $HOME counts as unset; otherwise the SSH folder would become "/.ssh". The last resort
// is the current folder.
std::string home_folder(const ConnectOptions& options) {
  if (!options.home.empty()) return options.home;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr) return entry->pw_dir;
  return ".";
}

// How known_hosts and ssh-keygen -R name the server.
std::string known_hosts_name(const SiteAddress& address) {
  // With host "example.org", port 22 gives "example.org" and port 2222 gives "[example.org]:2222".
  // The ssh-keygen command shown for a changed key needs this exact form to find the entry.
  if (address.port == 22) return address.host;
  return "[" + address.host + "]:" + std::to_string(address.port);
}

// Owns the server's public key for the length of the check, so that each return and throw in
// check_host_key frees it. Copying is deleted because two owners would free the same key twice.
class ServerKey {
 public:
  explicit ServerKey(ssh_session session) {
    // A failure is kept as a null key, which check_host_key turns into its own message.
    if (ssh_get_server_publickey(session, &key_) != SSH_OK) key_ = nullptr;
  }
  ~ServerKey() { ssh_key_free(key_); }
  ServerKey(const ServerKey&) = delete;
  ServerKey& operator=(const ServerKey&) = delete;
  ssh_key get() const { return key_; }
  std::string type() const { return key_ ? ssh_key_type_to_char(ssh_key_type(key_)) : "?"; }

 private:
  ssh_key key_ = nullptr;
};

// The session's last error, as a server text: it may quote the server's banner or offers.
std::string session_error(ssh_session session) {
  return printable_server_text(ssh_get_error(session));
}

// What ssh_connect() says when the server offers nothing this side accepts, as libssh words it:
// "kex error : no match for method server host key algo: server [ssh-rsa], client [...]".
std::string refused_offer_text(const SiteAddress& address, const std::string& error) {
  if (error.find("host key algo") != std::string::npos) {
    return "A(z) " + address.host_and_port() + " szerver csak olyan régi gépkulcs-típust ajánl, "
           "amelyet ez a program biztonsági okból nem fogad el (" + error + "); ilyen az ssh-rsa "
           "SHA-1-gyel és az ssh-dss. A szerver túl régi: kérd meg a tárhely üzemeltetőjét, hogy "
           "adjon a szervernek ed25519-, ECDSA- vagy RSA (rsa-sha2) kulcsot.";
  }
  return "A(z) " + address.host_and_port() + " szerver csak olyan régi titkosítási módokat ajánl, "
         "amelyeket ez a program biztonsági okból nem használ (" + error + "). A szerver túl "
         "régi: kérd meg a tárhely üzemeltetőjét, hogy frissítse az SSH-szervert.";
}

}  // namespace

// Both the hash and the text are allocated by libssh and must go back through its own free
// functions. The hash can go as soon as the text is made from it, and the text once it is copied
// into the string.
std::string ssh_key_fingerprint(ssh_key key) {
  unsigned char* hash = nullptr;
  size_t length = 0;
  if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != 0) return "";
  char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
  ssh_clean_pubkey_hash(&hash);
  if (text == nullptr) return "";
  std::string fingerprint = text;
  ssh_string_free_char(text);
  return fingerprint;
}

SshLogin::SshLogin(const SiteAddress& address, const ConnectOptions& options, StallWatch& watch)
    : address_(address), watch_(watch) {
  std::string ssh_folder = home_folder(options) + "/.ssh";
  ssh_folder_ = ssh_folder;
  known_hosts_ = ssh_folder + "/known_hosts";
  int fd = tcp_connect(address, options.timeout_seconds, options.cancel);
  session_ = ssh_new();
  if (session_ == nullptr) {
    ::close(fd);
    throw Failure("Az SSH-kapcsolat nem hozható létre: elfogyott a memória.");
  }
  // libssh's own limit is only a backstop, well behind the watch's: were they equal, a read could
  // give up on its own a moment before the watch fires, and the stall would be told as whatever
  // error libssh last recorded.
  long timeout = options.stall_seconds + 10;
  int port = address.port;
  // The user's ssh_config is not read: the host, port and user are the address's, the keys the
  // usual ones, and nothing there can turn the checks below off.
  bool no_config = false;
  ssh_options_set(session_, SSH_OPTIONS_PROCESS_CONFIG, &no_config);
  ssh_options_set(session_, SSH_OPTIONS_HOST, address.host.c_str());
  ssh_options_set(session_, SSH_OPTIONS_PORT, &port);
  ssh_options_set(session_, SSH_OPTIONS_USER, address.user.c_str());
  ssh_options_set(session_, SSH_OPTIONS_TIMEOUT, &timeout);
  ssh_options_set(session_, SSH_OPTIONS_SSH_DIR, ssh_folder.c_str());
  ssh_options_set(session_, SSH_OPTIONS_KNOWNHOSTS, known_hosts_.c_str());
  // From here the session owns the socket and closes it; a copy of it is kept for the goodbye.
  goodbye_fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  socket_t socket = fd;
  ssh_options_set(session_, SSH_OPTIONS_FD, &socket);
  // The copy stays open until the end of the session, past libssh's close.
  watch_.watch_socket(goodbye_fd_ >= 0 ? goodbye_fd_ : fd);
  watch_.watch_cancel(options.cancel);
  try {
    int connected;
    {
      StallWatch::Call call(watch_);
      connected = ssh_connect(session_);
    }
    if (connected != SSH_OK) {
      fail_if_cut();
      std::string error = session_error(session_);
      if (error.find("no match for method") != std::string::npos) {
        throw Failure(refused_offer_text(address, error));
      }
      throw Failure("Nem jött létre SSH-kapcsolat a(z) " + address.host_and_port() +
                    " szerverrel (" + error +
                    "). Ellenőrizd, hogy a címben megadott port egy SSH-szerveré: SFTP-hez az "
                    "kell.");
    }
    // A cut that came as the call returned leaves libssh waiting on a socket it has given up:
    // each step looks first.
    fail_if_cut();
    check_host_key(options);
    fail_if_cut();
    log_in(options);
  } catch (...) {
    end_session();
    std::fill(password_.begin(), password_.end(), '\0');
    throw;
  }
}

SshLogin::~SshLogin() {
  end_session();
  std::fill(password_.begin(), password_.end(), '\0');
}

// Politely, but only on a connection still whole: one that was cut or cancelled ends at once.
void SshLogin::end_session() {
  bool whole = watch_.ended() == StallWatch::Ended::kNot;
  int most_ms = std::min(kGoodbyeMs, watch_.limit_seconds() * 1000);
  {
    StallWatch::Call call(watch_);
    // libssh sends a message only once its poll has seen the socket writable since the last
    // one, and closes the socket right after queueing the disconnect: what is queued (the
    // channel's close) goes first, and the socket, writable after it, takes the disconnect.
    if (whole && ssh_is_connected(session_) && ssh_blocking_flush(session_, most_ms) == SSH_OK) {
      ssh_set_fd_towrite(session_);
    }
    ssh_disconnect(session_);
    ssh_free(session_);
  }
  if (goodbye_fd_ < 0) return;
  if (whole && watch_.ended() == StallWatch::Ended::kNot) await_close(goodbye_fd_, most_ms);
  ::close(goodbye_fd_);
}

void SshLogin::fail_if_cut() const {
  switch (watch_.ended()) {
    case StallWatch::Ended::kStalled:
      throw Failure(connection_lost_text(address_, stalled_detail(watch_.limit_seconds())));
    case StallWatch::Ended::kCancelled:
      throw Failure(cancelled_connect_text());
    case StallWatch::Ended::kNot:
      break;
  }
}

// ssh refuses a key that known_hosts marks @revoked, for whichever host it comes from, and so
// does this. libssh reads no markers: it would take such a line for an unknown host.
void SshLogin::refuse_revoked_key(ssh_key key) const {
  char* encoded = nullptr;
  if (ssh_pki_export_pubkey_base64(key, &encoded) != SSH_OK || encoded == nullptr) return;
  std::string blob = encoded;
  ssh_string_free_char(encoded);
  std::ifstream file(known_hosts_);
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string marker, hosts, type, key_text;
    words >> marker >> hosts >> type >> key_text;
    if (marker != "@revoked" || key_text != blob) continue;
    throw Failure(
        "FIGYELEM: a(z) " + address_.host_and_port() + " szerver gépkulcsa vissza van vonva!\n"
        "A known_hosts fájl (" + known_hosts_ + ") @revoked jelöléssel tiltja ezt a kulcsot: " +
        ssh_key_fingerprint(key) + " (" + type + "). A kulcsot a gazdája érvénytelenítette, "
        "mert illetéktelen kézbe kerülhetett; aki ezzel a kulccsal jelentkezik, nem biztos, hogy "
        "a valódi szerver. A program nem csatlakozik, és ezt a kulcsot semmilyen beállítással nem "
        "fogadja el. Kérdezd meg a tárhely üzemeltetőjét a szerver új kulcsáról.");
  }
}

void SshLogin::check_host_key(const ConnectOptions& options) {
  ServerKey key(session_);
  if (key.get() == nullptr) {
    throw Failure("A(z) " + address_.host_and_port() + " szerver nem mutatott gépkulcsot.");
  }
  std::string fingerprint = ssh_key_fingerprint(key.get());
  std::string shown = fingerprint + " (" + key.type() + ")";
  host_key_ = fingerprint;
  if (!options.required_host_key.empty()) {
    if (fingerprint == options.required_host_key) return;
    throw OtherHostKey(
        "FIGYELEM: a(z) " + address_.host_and_port() + " szerver egy további kapcsolaton más "
        "gépkulcsot mutatott (" + shown + "), mint az elsőn (" + options.required_host_key +
        "). Lehet, hogy valaki a szerver és e gép közé ékelődött. A program ezt a kapcsolatot nem "
        "használta, a képeket csak az ellenőrzött kapcsolaton küldte. Kérdezd meg a tárhely "
        "üzemeltetőjét a szerver kulcsáról.");
  }
  refuse_revoked_key(key.get());
  switch (ssh_session_is_known_server(session_)) {
    case SSH_KNOWN_HOSTS_OK:
      return;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
      throw Failure(
          "FIGYELEM: a(z) " + address_.host_and_port() + " szerver gépkulcsa megváltozott!\n"
          "A known_hosts fájlban (" + known_hosts_ + ") más kulcs áll ennél a szervernél, mint "
          "amit most mutat: " + shown + ".\n"
          "Lehet, hogy valaki a szerver és e gép közé ékelődött, hogy ellopja a jelszót; az is "
          "lehet, hogy a tárhely kulcsot cserélt. A program nem csatlakozik, és ezt a kulcsot nem "
          "fogadja el. Kérdezd meg a tárhely üzemeltetőjét a szerver kulcsáról; ha a csere "
          "valódi, töröld a régit (ssh-keygen -R '" + known_hosts_name(address_) + "' -f '" +
          known_hosts_ + "'), majd próbáld újra.");
    case SSH_KNOWN_HOSTS_UNKNOWN:
    case SSH_KNOWN_HOSTS_NOT_FOUND:
      break;
    case SSH_KNOWN_HOSTS_ERROR:
      throw Failure("A known_hosts fájl nem olvasható: " + known_hosts_ + " (" +
                    session_error(session_) + ").");
  }
  if (!options.accept_new_host_key && options.confirmed_host_key != fingerprint) {
    throw UnknownHostKey(
        "A(z) " + address_.host_and_port() + " szerver gépkulcsa még ismeretlen ezen a gépen "
        "(nincs a known_hosts fájlban).\nA kulcs ujjlenyomata: " + shown + "\n"
        "Hasonlítsd össze azzal, amit a tárhely üzemeltetője ad meg, és csak akkor fogadd el, ha "
        "egyezik.",
        fingerprint);
  }
  std::string folder = known_hosts_.substr(0, known_hosts_.rfind('/'));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    throw Failure("A gépkulcs nem írható a known_hosts fájlba: a(z) " + folder +
                  " mappa nem hozható létre.");
  }
  if (ssh_session_update_known_hosts(session_) != SSH_OK) {
    throw Failure("A gépkulcs nem írható a known_hosts fájlba: " + known_hosts_ + " (" +
                  session_error(session_) + ").");
  }
  added_host_key_ = fingerprint;
}

void SshLogin::log_in(const ConnectOptions& options) {
  int result;
  {
    StallWatch::Call call(watch_);
    result = awaited([&] { return ssh_userauth_none(session_, nullptr); });
  }
  if (result == SSH_AUTH_SUCCESS) return;
  if (result == SSH_AUTH_ERROR) fail_connection_lost();
  fail_if_cut();
  int methods = ssh_userauth_list(session_, nullptr);
  std::string tried;
  if (methods & SSH_AUTH_METHOD_PUBLICKEY) {
    StallWatch::Call call(watch_);
    result = log_in_with_keys();
    if (result == SSH_AUTH_SUCCESS) return;
    if (result == SSH_AUTH_ERROR) fail_connection_lost();
    tried = "SSH-kulccsal";
  }
  bool takes_password = methods & (SSH_AUTH_METHOD_PASSWORD | SSH_AUTH_METHOD_INTERACTIVE);
  std::string password = options.password;
  if (takes_password && password.empty() && options.ask_password) password = options.ask_password();
  bool password_given = !password.empty();
  if (takes_password && password_given) {
    bool in = log_in_with_password(password, methods);
    if (in) password_ = password;
    std::fill(password.begin(), password.end(), '\0');
    if (in) return;
    tried += tried.empty() ? "jelszóval" : " és jelszóval";
  }
  if (tried.empty()) {
    tried = takes_password ? "jelszó nélkül" : "a szerver sem kulcsot, sem jelszót nem fogad";
  } else if (!takes_password) {
    tried += "; jelszóval a szerver nem enged be";
  }
  throw Failure(login_refused_text(
      address_, password_given, tried,
      {.password = takes_password, .key = (methods & SSH_AUTH_METHOD_PUBLICKEY) != 0}));
}

namespace {

struct KeyFree {
  void operator()(ssh_key key) const { ssh_key_free(key); }
};
using OwnedKey = std::unique_ptr<ssh_key_struct, KeyFree>;

}  // namespace

// The agent's keys first, then ~/.ssh/id_ed25519, id_ecdsa and id_rsa. Not through
// ssh_userauth_publickey_auto: libssh keeps the key it is offering inside the session and, when a
// login is given up halfway (a stalled or cut further connection), never frees it.
int SshLogin::log_in_with_keys() {
  int result = awaited([&] { return ssh_userauth_agent(session_, nullptr); });
  if (result == SSH_AUTH_SUCCESS || result == SSH_AUTH_ERROR) return result;
  for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
    result = log_in_with_key_file(ssh_folder_ + "/" + name);
    if (result == SSH_AUTH_SUCCESS || result == SSH_AUTH_ERROR) return result;
  }
  return SSH_AUTH_DENIED;
}

// Offers the key's public half first, as ssh does, so that a key the server would refuse is
// never used to sign. A key that cannot be read without a passphrase is passed over.
int SshLogin::log_in_with_key_file(const std::string& private_key) {
  if (::access(private_key.c_str(), R_OK) != 0) return SSH_AUTH_DENIED;
  ssh_key raw = nullptr;
  if (ssh_pki_import_privkey_file(private_key.c_str(), nullptr, nullptr, nullptr, &raw) != SSH_OK) {
    return SSH_AUTH_DENIED;
  }
  OwnedKey key(raw);
  raw = nullptr;
  if (ssh_pki_export_privkey_to_pubkey(key.get(), &raw) != SSH_OK) return SSH_AUTH_DENIED;
  OwnedKey public_half(raw);
  int result = awaited([&] { return ssh_userauth_try_publickey(session_, nullptr, public_half.get()); });
  if (result != SSH_AUTH_SUCCESS) return result;
  return awaited([&] { return ssh_userauth_publickey(session_, nullptr, key.get()); });
}

// libssh, its socket shut in the middle of a login, closes it and waits out its whole time-out
// on nothing: the login runs without blocking, and the waiting is done here, where a cut is seen.
int SshLogin::awaited(const std::function<int()>& step) {
  ssh_set_blocking(session_, 0);
  int result;
  while ((result = step()) == SSH_AUTH_AGAIN) {
    if (watch_.ended() != StallWatch::Ended::kNot) break;
    pollfd waiting{ssh_get_fd(session_), POLLIN, 0};
    ::poll(&waiting, 1, kLoginLookMs);
  }
  ssh_set_blocking(session_, 1);
  fail_if_cut();
  return result == SSH_AUTH_AGAIN ? SSH_AUTH_ERROR : result;
}

void SshLogin::fail_connection_lost() {
  fail_if_cut();
  throw Failure(connection_lost_text(address_, session_error(session_)));
}

bool SshLogin::log_in_with_password(const std::string& password, int methods) {
  StallWatch::Call call(watch_);
  if (methods & SSH_AUTH_METHOD_PASSWORD) {
    int result = awaited([&] { return ssh_userauth_password(session_, nullptr, password.c_str()); });
    if (result == SSH_AUTH_SUCCESS) return true;
    if (result == SSH_AUTH_ERROR) fail_connection_lost();
  }
  if (!(methods & SSH_AUTH_METHOD_INTERACTIVE)) return false;
  // Keyboard-interactive, as PAM asks: the password answers each hidden prompt. A few rounds at
  // most, so that a server that keeps asking cannot hold the upload.
  int result = awaited([&] { return ssh_userauth_kbdint(session_, nullptr, nullptr); });
  for (int round = 0; result == SSH_AUTH_INFO && round < 3; ++round) {
    int prompts = ssh_userauth_kbdint_getnprompts(session_);
    for (int i = 0; i < prompts; ++i) {
      char echo = 0;
      ssh_userauth_kbdint_getprompt(session_, static_cast<unsigned>(i), &echo);
      const char* answer = echo ? "" : password.c_str();
      ssh_userauth_kbdint_setanswer(session_, static_cast<unsigned>(i), answer);
    }
    result = awaited([&] { return ssh_userauth_kbdint(session_, nullptr, nullptr); });
  }
  if (result == SSH_AUTH_ERROR) fail_connection_lost();
  return result == SSH_AUTH_SUCCESS;
}
