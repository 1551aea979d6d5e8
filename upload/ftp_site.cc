#include "upload/ftp_site.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

#include "upload/connection_texts.h"
#include "upload/curl_transfer.h"
#include "upload/ftp_listing.h"
#include "upload/local_picture.h"
#include "upload/server_text.h"
#include "upload/upload_plan.h"

namespace {

// Owns a libcurl string list. libcurl keeps only the pointer it is given, so the object must
// outlive the transfer that uses it. Copying is off because two owners would free the same list.
class CurlList {
 public:
  CurlList() = default;
  explicit CurlList(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) list_ = curl_slist_append(list_, line.c_str());
  }
  ~CurlList() { curl_slist_free_all(list_); }
  CurlList(const CurlList&) = delete;
  CurlList& operator=(const CurlList&) = delete;
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

// "20240303140200": a time as FTP's MDTM and MFMT write it, in UTC.
std::string ftp_time(int64_t seconds) {
  time_t time = static_cast<time_t>(seconds);
  tm parts{};
  gmtime_r(&time, &parts);
  char text[20];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &parts);
  return text;
}

// The size in a SIZE reply, "213 1234", when it is one.
std::optional<uint64_t> reply_size(const std::string& reply) {
  if (!reply.starts_with("213 ")) return std::nullopt;
  return std::strtoull(reply.c_str() + 4, nullptr, 10);
}

bool demands_tls(const std::string& reply) {
  std::string lower;
  for (char c : reply) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return reply.starts_with("534") || lower.find("tls") != std::string::npos ||
         lower.find("ssl") != std::string::npos || lower.find("encrypt") != std::string::npos;
}

class FtpSite : public RemoteSite {
 public:
  FtpSite(const SiteAddress& address, const ConnectOptions& options)
      : address_(address), options_(options), password_(options.password),
        cancel_(options.cancel) {
    std::fill(options_.password.begin(), options_.password.end(), '\0');
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_ = curl_easy_init();
    if (curl_ == nullptr) throw Failure("Az FTP-kapcsolat nem hozható létre: elfogyott a memória.");
    try {
      if (password_.empty() && options.ask_password) password_ = options.ask_password();
      log_in();
    } catch (...) {
      // No destructor runs for a constructor that fails. A server that went silent gets no
      // goodbye to wait on.
      cut_connection();
      curl_easy_cleanup(curl_);
      std::fill(password_.begin(), password_.end(), '\0');
      throw;
    }
  }

  const std::string& password() const { return password_; }

  // No goodbye is waited for: a server gone silent, on this connection or another of the run,
  // would hold the end of the run for the stall limit with libcurl waiting for QUIT's answer.
  ~FtpSite() override {
    cut_connection();
    curl_easy_cleanup(curl_);
    std::fill(password_.begin(), password_.end(), '\0');
  }

  bool is_folder(const std::string& path) override {
    prepare(folder_url(path));
    curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    CURLcode result = perform();
    if (result == CURLE_REMOTE_ACCESS_DENIED) return false;
    check(result);
    return true;
  }

  std::optional<std::vector<RemoteEntry>> list(const std::string& folder) override {
    Listing listing;
    prepare(folder_url(folder));
    // Hidden files too: an interrupted upload leaves a hidden temporary file.
    curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, "LIST -a");
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collect_listing);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &listing);
    CURLcode result = perform();
    if (listing.too_large) throw Failure(listing_too_large_text(address_, folder));
    // A folder that cannot be entered is taken as missing; creating it then tells why.
    if (result == CURLE_REMOTE_ACCESS_DENIED) return std::nullopt;
    check(result);
    return parse_ftp_listing(listing.text);
  }

  // The size from SIZE and the time from MDTM, each asked on its own, so that a refusal keeps the
  // connection; a server without SIZE has its listing asked.
  std::optional<RemoteEntry> stat(const std::string& path) override {
    if (known_ && known_->first == path) {
      RemoteEntry entry = known_->second;
      known_.reset();
      return entry;
    }
    std::string name = path.substr(path.rfind('/') + 1);
    std::optional<RemoteEntry> entry;
    std::string size = ask("SIZE " + absolute(path));
    if (std::optional<uint64_t> bytes = reply_size(size)) {
      entry = RemoteEntry{name, true, *bytes, std::nullopt};
    } else if (size.starts_with("55")) {
      return std::nullopt;
    } else {
      entry = listed(path);
      if (!entry) return std::nullopt;
    }
    if (std::optional<int64_t> modified = mdtm_time(ask("MDTM " + absolute(path)))) {
      entry->modified = modified;
    }
    return entry;
  }

  std::optional<int64_t> modified_time(const std::string& path) override {
    return mdtm_time(ask("MDTM " + absolute(path)));
  }

  void fetch(const std::string& path,
             const std::function<bool(const char*, size_t)>& take) override {
    prepare(file_url(path));
    transfer_.take = &take;
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, take_bytes);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &transfer_);
    CURLcode result = perform();
    if (transfer_.failure) std::rethrow_exception(transfer_.failure);
    if (transfer_.taken_enough) return;
    check(result);
  }

  // Folders the server makes keep its umask, which may shut the web server out: readable and
  // enterable by all, as the files are readable. Not every server knows SITE CHMOD.
  void make_folder(const std::string& path) override {
    command({"MKD " + absolute(path)});
    ask("SITE CHMOD 755 " + absolute(path));
  }

  // After the data, on the same request: the mode, readable by the web server whatever the FTP
  // server's umask; the size, so that a file that arrived short never gets its name; the
  // picture's time, for set_modified() to find set; and whether the cover's name is still free,
  // for rename_new() to know. Each may be unknown to a server.
  void put(LocalPicture& picture, const std::string& path,
           const std::function<void(uint64_t)>& sent) override {
    std::string name = path.substr(path.rfind('/') + 1);
    std::string time = ftp_time(picture.modified());
    std::string cover_name = cover_name_of(name);
    std::vector<std::string> after = {"*SITE CHMOD 644 " + name, "*SIZE " + name,
                                      "*SIZE " + cover_name};
    std::vector<std::string> time_verbs = time_verbs_to_try();
    for (const std::string& verb : time_verbs) after.push_back("*" + verb + " " + time + " " + name);
    CurlList commands(after);
    prepare(file_url(path));
    transfer_.picture = &picture;
    transfer_.sent = &sent;
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(picture.size()));
    curl_easy_setopt(curl_, CURLOPT_READFUNCTION, read_picture);
    curl_easy_setopt(curl_, CURLOPT_READDATA, &transfer_);
    curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, commands.get());
    CURLcode result = perform();
    if (transfer_.failure) std::rethrow_exception(transfer_.failure);
    check(result, true);
    std::vector<std::string> sizes = replies_.to("SIZE");
    sizes.resize(2);
    stamped_ = {path, picture.modified(), false};
    // Only "no such file" says the name is free; a server without SIZE has it looked at later.
    name_taken_.reset();
    if (!cover_name.empty() && (sizes[1].starts_with("213 ") || sizes[1].starts_with("550"))) {
      name_taken_ = {remote_path(path.substr(0, path.rfind('/')), cover_name),
                     sizes[1].starts_with("213 ")};
    }
    for (const std::string& verb : time_verbs) {
      std::vector<std::string> answers = replies_.to(verb);
      if (!answers.empty() && answers.back().starts_with("2")) {
        time_verb_ = verb;
        stamped_.set = true;
      }
    }
    uint64_t arrived = 0;
    if (std::optional<uint64_t> bytes = reply_size(sizes[0])) {
      arrived = *bytes;
    } else if (std::optional<RemoteEntry> entry = listed(path)) {
      arrived = entry->size;
    }
    if (arrived != picture.size()) {
      throw RemoteFailure(RemoteProblem::kStoppedTaking,
                          std::to_string(arrived) + " bájt érkezett meg a(z) " +
                              std::to_string(picture.size()) + " bájtból");
    }
  }

  bool put_confirms_size() const override { return true; }

  // MFMT where the server has it; else MDTM with a time, as vsftpd, ProFTPD and Pure-FTPd take
  // it. LIST's times are no use (to the minute at best); stat() reads the time back by MDTM. A
  // file just sent had its time set with it.
  bool set_modified(const std::string& path, int64_t modified) override {
    if (stamped_.path == path && stamped_.modified == modified) return stamped_.set;
    std::vector<std::string> time_verbs = time_verbs_to_try();
    for (const std::string& verb : time_verbs) {
      if (ask(verb + " " + ftp_time(modified) + " " + absolute(path)).starts_with("2")) {
        time_verb_ = verb;
        return true;
      }
    }
    return false;
  }

  // Whether the name was free right after the file was sent is known from put().
  bool rename_new(const std::string& from, const std::string& to) override {
    bool known = name_taken_ && name_taken_->first == to && stamped_.path == from;
    if (!known) return RemoteSite::rename_new(from, to);
    if (name_taken_->second) return false;
    rename_over(from, to);
    return true;
  }

  // The size under the new name asked on the same request, for the look at the name that
  // follows.
  void rename_over(const std::string& from, const std::string& to) override {
    std::string name = to.substr(to.rfind('/') + 1);
    command({"RNFR " + absolute(from), "RNTO " + absolute(to), "*SIZE " + absolute(to)});
    std::vector<std::string> sizes = replies_.to("SIZE");
    std::optional<uint64_t> size = reply_size(sizes.empty() ? "" : sizes.back());
    if (!size) return;
    RemoteEntry entry{name, true, *size, std::nullopt};
    if (stamped_.path == from && stamped_.set) entry.modified = stamped_.modified;
    known_ = {to, entry};
  }

  void remove(const std::string& path) override { command({"DELE " + absolute(path)}); }

  void watch_cancel(const std::atomic<bool>* cancel) override { cancel_ = cancel; }

 private:
  // Connects, secures the connection and logs in, and learns the login folder.
  void log_in() {
    prepare(root_url());
    curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    CURLcode result = perform();
    if (result == CURLE_PEER_FAILED_VERIFICATION || result == CURLE_SSL_CACERT_BADFILE ||
        result == CURLE_SSL_ISSUER_ERROR) {
      throw UnverifiedCertificate(certificate_failure_text());
    }
    if (result != CURLE_OK) throw Failure(login_failure_text(result));
    const char* entry = nullptr;
    curl_easy_getinfo(curl_, CURLINFO_FTP_ENTRY_PATH, &entry);
    login_folder_ = entry != nullptr && *entry == '/' ? entry : "/";
    while (login_folder_.size() > 1 && login_folder_.ends_with('/')) login_folder_.pop_back();
  }

  std::string login_failure_text(CURLcode result) {
    long os_error = 0;
    curl_easy_getinfo(curl_, CURLINFO_OS_ERRNO, &os_error);
    std::string detail = detail_of(result);
    switch (result) {
      case CURLE_ABORTED_BY_CALLBACK:
        if (transfer_.cancelled) return cancelled_connect_text();
        return connection_lost_text(address_, stalled_detail(options_.stall_seconds));
      case CURLE_COULDNT_RESOLVE_HOST:
        return unknown_host_text(address_);
      case CURLE_COULDNT_CONNECT:
        if (os_error == ECONNREFUSED) return refused_text(address_);
        if (os_error == ETIMEDOUT) return timed_out_text(address_, options_.timeout_seconds);
        return unreachable_text(address_, detail);
      case CURLE_OPERATION_TIMEDOUT: {
        // Connected, the server did not greet or answer: that is the stall limit's.
        curl_off_t connected_after = 0;
        curl_easy_getinfo(curl_, CURLINFO_CONNECT_TIME_T, &connected_after);
        if (connected_after > 0) {
          return connection_lost_text(address_, stalled_detail(options_.stall_seconds));
        }
        return timed_out_text(address_, options_.timeout_seconds);
      }
      case CURLE_LOGIN_DENIED:
        if (address_.protocol == Protocol::kFtp && demands_tls(replies_.last)) {
          return "A(z) " + address_.host_and_port() + " szerver csak titkosított kapcsolatot "
                 "fogad (" + replies_.last + "). Használd az ftps:// címet az ftp:// helyett; a "
                 "felhasználónév és a jelszó ettől még lehet jó.";
        }
        return login_refused_text(address_, !password_.empty(),
                                  password_.empty() ? "jelszó nélkül" : "jelszóval");
      case CURLE_USE_SSL_FAILED:
        return "A(z) " + address_.host_and_port() + " FTP-szerver nem ismeri a titkosított "
               "kapcsolatot (FTPS, AUTH TLS). Kérdezd meg a tárhely üzemeltetőjét, elérhető-e "
               "SFTP vagy FTPS; titkosítatlan FTP-n a jelszó olvashatóan megy át a hálózaton.";
      case CURLE_SSL_CONNECT_ERROR:
        return "Nem jött létre titkosított kapcsolat a(z) " + address_.host_and_port() +
               " szerverrel (" + detail + "). Ellenőrizd, hogy a port egy FTPS-t ismerő "
               "FTP-szerveré.";
      case CURLE_WEIRD_SERVER_REPLY:
        return "A(z) " + address_.host_and_port() + " szerver nem FTP-szerverként válaszolt (" +
               detail + "). Ellenőrizd a címben a protokollt és a portot.";
      default:
        return connection_lost_text(address_, detail);
    }
  }

  // OpenSSL's verdicts on a certificate outside its dates (X509_V_ERR_CERT_NOT_YET_VALID,
  // X509_V_ERR_CERT_HAS_EXPIRED), which libcurl passes on.
  static constexpr long kCertificateNotYetValid = 9;
  static constexpr long kCertificateExpired = 10;

  std::string certificate_failure_text() {
    long verdict = 0;
    curl_easy_getinfo(curl_, CURLINFO_SSL_VERIFYRESULT, &verdict);
    std::string detail = detail_of(CURLE_PEER_FAILED_VERIFICATION);
    std::string text = "A(z) " + address_.host_and_port() + " szerver tanúsítványa ";
    if (verdict == kCertificateExpired || verdict == kCertificateNotYetValid) {
      return text + (verdict == kCertificateExpired ? "lejárt" : "még nem érvényes") + " (" +
             detail + "). A program nem küldi el a jelszót olyan szervernek, amelynek a "
             "tanúsítványa nem érvényes. A tanúsítványt a tárhely üzemeltetőjének kell "
             "megújítania; ha a gép órája jár rosszul, állítsd be, majd próbáld újra.";
    }
    return text + "nem ellenőrizhető (" + detail + "). A program nem küldi el a jelszót olyan "
           "szervernek, amelyről nem tudható, hogy valóban az. Ellenőrizd a gép nevét a címben (a "
           "tanúsítványban szereplő nevet kell írni); ha a tárhely saját hitelesítője adta a "
           "tanúsítványt, a hitelesítő tanúsítványát a gép tanúsítványtárába kell felvenni "
           "(rendszergazdaként a /usr/local/share/ca-certificates mappába másolva, majd "
           "update-ca-certificates).";
  }

  std::string detail_of(CURLcode result) const {
    return printable_server_text(error_[0] != '\0' ? error_ : curl_easy_strerror(result));
  }

  // The easy handle set up for one request: everything it would print swallowed, its replies
  // noted, and a stall or a cancel watched.
  void prepare(const std::string& url) {
    // Where the connection will be: the folder of the URL, as SINGLECWD goes.
    current_folder_url_ = url.substr(0, url.rfind('/') + 1);
    curl_easy_reset(curl_);
    error_[0] = '\0';
    transfer_ = Transfer{};
    transfer_.limit_seconds = options_.stall_seconds;
    transfer_.cancel = cancel_;
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, discard_data);
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, discard_data);
    curl_easy_setopt(curl_, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl_, CURLOPT_DEBUGFUNCTION, note_reply);
    curl_easy_setopt(curl_, CURLOPT_DEBUGDATA, &replies_);
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, watch_transfer);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, &transfer_);
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_USERNAME, address_.user.c_str());
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, password_.c_str());
    curl_easy_setopt(curl_, CURLOPT_USE_SSL,
                     address_.protocol == Protocol::kFtp ? CURLUSESSL_NONE : CURLUSESSL_ALL);
    // libcurl before 8.9 may lose the end of an FTPS upload over TLS 1.3, and its data
    // connections then miss the session reuse that vsftpd and others demand. TLS 1.2 it is,
    // with the certificate verified all the same.
    curl_easy_setopt(curl_, CURLOPT_SSLVERSION,
                     static_cast<long>(CURL_SSLVERSION_TLSv1_2) | CURL_SSLVERSION_MAX_TLSv1_2);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    // Beside the system's store, which libcurl keeps as its certificate folder.
    if (!options_.ca_file.empty()) {
      curl_easy_setopt(curl_, CURLOPT_CAINFO, options_.ca_file.c_str());
    }
    curl_easy_setopt(curl_, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options_.timeout_seconds));
    long stall = options_.stall_seconds;
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, stall);
    // A transfer that trickles slower than a byte a second for that long has lost its
    // connection too.
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, stall);
  }

  CURLcode perform() {
    replies_ = Replies{};
    known_.reset();
    return curl_easy_perform(curl_);
  }

  // A file's entry in its folder's listing.
  std::optional<RemoteEntry> listed(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = path.substr(slash + 1);
    std::optional<std::vector<RemoteEntry>> entries =
        list(slash == 0 ? "/" : path.substr(0, slash));
    if (!entries) return std::nullopt;
    for (const RemoteEntry& entry : *entries) {
      if (entry.name == name) return entry;
    }
    return std::nullopt;
  }

  // A connection given up on is shut, so that libcurl's goodbye (QUIT, and its wait for the
  // answer) does not wait on the silent server once more.
  void cut_connection() {
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(curl_, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
        socket != CURL_SOCKET_BAD) {
      ::shutdown(socket, SHUT_RDWR);
    }
  }

  // Commands on the server, with absolute paths, so that the current folder does not matter: they
  // are sent where the last request left the connection, without a CWD there and back.
  void command(const std::vector<std::string>& lines) {
    CurlList commands(lines);
    prepare(current_folder_url_);
    curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl_, CURLOPT_QUOTE, commands.get());
    check(perform());
  }

  // The reply to a command that the server may refuse, such as one it does not know: a refusal
  // neither fails nor ends the connection, as a failed command would.
  std::string ask(const std::string& line) {
    command({"*" + line});
    std::vector<std::string> answers = replies_.to(line.substr(0, line.find(' ')));
    return answers.empty() ? "" : answers.back();
  }

  // The verb the server took a time with, else each it might take.
  std::vector<std::string> time_verbs_to_try() const {
    return time_verb_.empty() ? kTimeVerbs : std::vector{time_verb_};
  }

  // The time of an MDTM reply, "213 20240303140200" (in UTC), when it is one.
  static std::optional<int64_t> mdtm_time(const std::string& reply) {
    if (!reply.starts_with("213 ") || reply.size() < 18) return std::nullopt;
    tm parts{};
    if (::strptime(reply.c_str() + 4, "%Y%m%d%H%M%S", &parts) == nullptr) return std::nullopt;
    return static_cast<int64_t>(::timegm(&parts));
  }

  void check(CURLcode result, bool writing = false) {
    if (result == CURLE_OK) return;
    if (transfer_.cancelled) {
      cut_connection();
      throw RemoteFailure(RemoteProblem::kCancelled, "megszakítva");
    }
    if (transfer_.stalled || result == CURLE_OPERATION_TIMEDOUT) {
      cut_connection();
      throw RemoteFailure(RemoteProblem::kConnectionLost, stalled_detail(options_.stall_seconds));
    }
    long code = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &code);
    std::string detail = detail_of(result);
    // The server's answer first: a transfer it ended is told by its code, whatever libcurl saw.
    // 452 and 552: no room; 451: the server failed to write, as vsftpd answers a full disk.
    if (code == 452 || code == 552 || (writing && code == 451)) {
      throw RemoteFailure(RemoteProblem::kNoSpace, detail);
    }
    if (code == 550 || code == 553 || code == 530 || code == 532 ||
        result == CURLE_REMOTE_ACCESS_DENIED) {
      throw RemoteFailure(RemoteProblem::kPermission, detail);
    }
    if (writing && result == CURLE_SEND_ERROR) {
      throw RemoteFailure(RemoteProblem::kStoppedTaking, detail);
    }
    switch (result) {
      case CURLE_SEND_ERROR:
      case CURLE_RECV_ERROR:
      case CURLE_GOT_NOTHING:
      case CURLE_PARTIAL_FILE:
      case CURLE_COULDNT_CONNECT:
      case CURLE_SSL_CONNECT_ERROR:
        throw RemoteFailure(RemoteProblem::kConnectionLost, detail);
      case CURLE_REMOTE_FILE_NOT_FOUND:
        throw RemoteFailure(RemoteProblem::kNotFound, detail);
      case CURLE_REMOTE_DISK_FULL:
        throw RemoteFailure(RemoteProblem::kNoSpace, detail);
      default:
        break;
    }
    if (code == 421 || code == 426) throw RemoteFailure(RemoteProblem::kConnectionLost, detail);
    throw RemoteFailure(RemoteProblem::kOther, detail);
  }

  // With the login folder "/home/anna", "~/kepek" becomes "/home/anna/kepek"; with "/" it becomes
  // "/kepek", without a double slash. Other paths pass unchanged.
  std::string absolute(const std::string& path) const {
    if (path == "~") return login_folder_;
    if (path.starts_with("~/")) {
      return (login_folder_ == "/" ? "" : login_folder_) + path.substr(1);
    }
    return path;
  }

  std::string root_url() const {
    // An IPv6 address needs brackets, or its colons would run into the port: "::1" gives "[::1]".
    std::string host = address_.host.find(':') != std::string::npos ? "[" + address_.host + "]"
                                                                     : address_.host;
    return "ftp://" + host + ":" + std::to_string(address_.port) + "/";
  }

  // The absolute path in a URL: "%2F" makes the first step the server's root.
  std::string path_url(const std::string& path) {
    std::string url = root_url() + "%2F";
    std::string absolute_path = absolute(path);
    bool first = true;
    // Starts behind the leading slash, which "%2F" stands for. Steps are escaped one by one so
    // that the slashes between them stay separators. "/a//b" gives "%2Fa/b": the empty step
    // between the two slashes is skipped.
    for (size_t i = 1; i <= absolute_path.size();) {
      size_t slash = absolute_path.find('/', i);
      if (slash == std::string::npos) slash = absolute_path.size();
      if (slash > i) {
        std::string part = absolute_path.substr(i, slash - i);
        char* escaped = curl_easy_escape(curl_, part.c_str(), static_cast<int>(part.size()));
        if (!first) url += "/";
        url += escaped;
        curl_free(escaped);
        first = false;
      }
      i = slash + 1;
    }
    return url;
  }

  std::string folder_url(const std::string& path) {
    std::string url = path_url(path);
    // The final slash makes libcurl take the path as a folder. Only the root ends in "%2F"
    // already: a percent sign in a name is escaped as "%25".
    return url.ends_with("%2F") ? url : url + "/";
  }
  std::string file_url(const std::string& path) { return path_url(path); }

  SiteAddress address_;
  ConnectOptions options_;
  std::string password_;
  std::string login_folder_ = "/";
  CURL* curl_ = nullptr;
  char error_[CURL_ERROR_SIZE] = {};
  Transfer transfer_;
  Replies replies_;
  std::string current_folder_url_;
  // Learnt from the server: how it takes a file's time, "MFMT" or "MDTM"; empty until one did.
  std::string time_verb_;
  inline static const std::vector<std::string> kTimeVerbs = {"MFMT", "MDTM"};
  // The file last sent, and whether its time was set with it.
  struct Stamped {
    std::string path;
    int64_t modified = 0;
    bool set = false;
  } stamped_;
  // Whether the name of the cover last sent was taken, as put() found it.
  std::optional<std::pair<std::string, bool>> name_taken_;
  // An entry learnt on the way, for the stat() of that path that comes next.
  std::optional<std::pair<std::string, RemoteEntry>> known_;
  // The connection's own until the upload watches one of its own.
  const std::atomic<bool>* cancel_ = nullptr;
};

}  // namespace

SiteConnection connect_ftp(const SiteAddress& address, const ConnectOptions& options) {
  auto site = std::make_unique<FtpSite>(address, options);
  SiteConnection connection;
  connection.connections = options.connections;
  // Each further connection an easy handle of its own on a thread of its own, with a TLS session
  // of its own: libcurl finds a session to resume by host and port, so a shared one would have a
  // data connection resume another control connection's session, which vsftpd and others refuse
  // ("522 SSL session reuse required"). A full handshake more for each connection, once.
  ConnectOptions further = options;
  further.password = site->password();
  connection.another = further_connections(
      address, further,
      [](const SiteAddress& a, const ConnectOptions& o) -> std::unique_ptr<RemoteSite> {
        return std::make_unique<FtpSite>(a, o);
      });
  std::fill(further.password.begin(), further.password.end(), '\0');
  connection.site = std::move(site);
  return connection;
}
