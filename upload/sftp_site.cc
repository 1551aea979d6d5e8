#include "upload/sftp_site.h"

#include <fcntl.h>
#include <libssh/sftp.h>
#include <sys/time.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "upload/connection_texts.h"
#include "upload/listing_limits.h"
#include "upload/local_picture.h"
#include "upload/server_text.h"
#include "upload/sftp_pipeline.h"
#include "upload/ssh_login.h"
#include "upload/stall_watch.h"
#include "upload/upload_plan.h"

namespace {

// Every server takes writes of this size (the SFTP drafts ask it of them).
constexpr size_t kSmallestWrite = 32 * 1024;
// What OpenSSH's server takes (its limits@openssh.com says so since 8.6): each write waits for
// its answer, so the fewer the better.
constexpr size_t kOpenSshWrite = 256 * 1024 - 1024;
// The most bytes of one file sent and not yet answered for: a cover of a few hundred kilobytes
// goes at once, and a large picture is never far ahead of what the server has taken, so that the
// bytes told as sent are nearly those the server holds (5 MB/s a connection at 100 ms a round
// trip, far above a home line's upload).
constexpr uint64_t kMostUnanswered = 512 * 1024;
// READDIRs of one listing on their way at once: OpenSSH's server answers each with 100 entries,
// so a folder of 1,600 covers comes in one round trip.
constexpr size_t kListingPartsInFlight = 16;

// SFTP resolves a relative path against the login folder.
std::string sftp_path(const std::string& path) {
  // "~" becomes ".", "~/www/a.jpg" becomes "www/a.jpg", and "/var/www" stays as it is.
  if (path == "~") return ".";
  if (path.starts_with("~/")) return path.substr(2);
  return path;
}

struct AttributesFree {
  void operator()(sftp_attributes attributes) const { sftp_attributes_free(attributes); }
};
using Attributes = std::unique_ptr<sftp_attributes_struct, AttributesFree>;

class SftpSite : public RemoteSite {
 public:
  SftpSite(const SiteAddress& address, const ConnectOptions& options)
      : address_(address), watch_(options.stall_seconds), login_(address, options, watch_) {
    login_.fail_if_cut();
    StallWatch::Call call(watch_);
    sftp_ = sftp_new(login_.session());
    if (sftp_ == nullptr || sftp_init(sftp_) != SSH_OK) {
      std::string detail = printable_server_text(ssh_get_error(login_.session()));
      if (sftp_ != nullptr) sftp_free(sftp_);
      login_.fail_if_cut();
      throw Failure("A(z) " + address.host_and_port() + " szerver nem nyitott SFTP-kapcsolatot (" +
                    detail + "). Lehet, hogy a tárhely csak parancssori SSH-t vagy csak FTPS-t ad; "
                    "kérdezd meg az üzemeltetőt.");
    }
    write_size_ = largest_write();
  }
  ~SftpSite() override {
    StallWatch::Call call(watch_);
    sftp_free(sftp_);
  }

  const SshLogin& login() const { return login_; }

  bool is_folder(const std::string& path) override {
    StallWatch::Call call(watch_);
    Attributes attributes(sftp_stat(sftp_, sftp_path(path).c_str()));
    if (!attributes) {
      if (is_missing()) return false;
      fail();
    }
    return attributes->type == SSH_FILEXFER_TYPE_DIRECTORY;
  }

  // Several parts of the listing asked at once: a folder of thousands of covers comes in one
  // round trip or two, where one READDIR after the other costs one for each hundred entries
  // (OpenSSH's part). The server handles a folder's requests in the order they came, and answers
  // EOF to those past the end; the answers may come in another order (the drafts allow it), so a
  // part that comes after an EOF still counts.
  std::optional<std::vector<RemoteEntry>> list(const std::string& folder) override {
    SftpPipeline pipe(sftp_, watch_);
    if (!pipe.open_folder(sftp_path(folder))) throw lost();
    SftpPipeline::Answer opened = pipe.next();
    if (opened.kind == SftpPipeline::Answer::kStatus &&
        (opened.status == SSH_FX_NO_SUCH_FILE || opened.status == SSH_FX_NO_SUCH_PATH)) {
      return std::nullopt;
    }
    if (opened.kind != SftpPipeline::Answer::kHandle) throw failure_of(opened, RemoteProblem::kOther);
    const std::string handle = opened.text;
    std::vector<RemoteEntry> entries;
    size_t name_bytes = 0;
    size_t parts = 0;
    bool ended = false;
    bool too_large = false;
    std::optional<RemoteFailure> failure;
    size_t asked = 0;
    auto ask = [&] {
      if (!pipe.read_folder(handle)) throw lost();
      ++asked;
    };
    while (asked < kListingPartsInFlight) ask();
    // Every request is answered before the folder is closed, whatever came, so that no answer is
    // left on the channel for libssh to meet.
    while (asked > 0) {
      SftpPipeline::Answer answer = pipe.next();
      --asked;
      throw_if_lost(answer);
      if (answer.kind != SftpPipeline::Answer::kNames) {
        ended = true;
        bool eof = answer.kind == SftpPipeline::Answer::kStatus && answer.status == SSH_FX_EOF;
        if (!eof && !failure) failure = failure_of(answer, RemoteProblem::kOther);
        continue;
      }
      // A part without entries counts too: a server that sends empty parts without end is cut.
      too_large = too_large || ++parts > kMaxListingEntries;
      for (RemoteEntry& entry : answer.names) {
        if (too_large || entry.name == "." || entry.name == "..") continue;
        name_bytes += entry.name.size();
        too_large = entries.size() >= kMaxListingEntries || name_bytes > kMaxListingBytes;
        if (!too_large) entries.push_back(std::move(entry));
      }
      if (!ended && !too_large) ask();
    }
    if (pipe.close(handle)) pipe.next();
    if (too_large) throw Failure(listing_too_large_text(address_, folder));
    if (failure) throw *failure;
    return entries;
  }

  std::optional<RemoteEntry> stat(const std::string& path) override {
    if (known_ && known_->first == path) {
      std::optional<RemoteEntry> entry = std::move(known_->second);
      known_.reset();
      return entry;
    }
    StallWatch::Call call(watch_);
    Attributes attributes(sftp_stat(sftp_, sftp_path(path).c_str()));
    if (!attributes) {
      if (is_missing()) return std::nullopt;
      fail();
    }
    return entry_of(path.substr(path.rfind('/') + 1), *attributes);
  }

  void fetch(const std::string& path,
             const std::function<bool(const char*, size_t)>& take) override {
    sftp_file file;
    {
      StallWatch::Call call(watch_);
      file = sftp_open(sftp_, sftp_path(path).c_str(), O_RDONLY, 0);
    }
    if (file == nullptr) fail();
    std::vector<char> buffer(kSmallestWrite);
    bool more = true;
    while (more) {
      ssize_t n;
      {
        StallWatch::Call call(watch_);
        n = sftp_read(file, buffer.data(), buffer.size());
      }
      if (n < 0) {
        RemoteFailure failure = failure_now();
        close_quietly(file);
        throw failure;
      }
      if (n == 0) break;
      try {
        more = take(buffer.data(), static_cast<size_t>(n));
      } catch (...) {
        close_quietly(file);
        throw;
      }
    }
    close_quietly(file);
  }

  void make_folder(const std::string& path) override {
    StallWatch::Call call(watch_);
    if (sftp_mkdir(sftp_, sftp_path(path).c_str(), 0755) != 0) fail();
  }

  // The file opened, then its writes, its close and its time sent one after the other and their
  // answers read after: two round trips, however large the file.
  void put(LocalPicture& picture, const std::string& path,
           const std::function<void(uint64_t)>& sent) override {
    known_.reset();
    SftpPipeline pipe(sftp_, watch_);
    std::string remote = sftp_path(path);
    if (!pipe.open_new(remote, 0644)) throw lost();
    SftpPipeline::Answer opened = pipe.next();
    if (opened.kind != SftpPipeline::Answer::kHandle) throw failure_of(opened, RemoteProblem::kOther);
    const std::string handle = opened.text;
    // The bytes of each request not answered yet (0 for the close). Every answer is read before
    // anything else is asked, whatever went wrong, so that no later answer meets one of these;
    // the bytes count as sent once the server has answered for them.
    std::deque<uint64_t> waiting;
    std::optional<RemoteFailure> failure;
    uint64_t answered = 0;
    auto answer_one = [&] {
      SftpPipeline::Answer answer = pipe.next();
      throw_if_lost(answer);
      // Where SFTP has no word for a full disk, the server answers a plain failure.
      if (!answer.ok() && !failure) failure = failure_of(answer, RemoteProblem::kNoSpace);
      uint64_t bytes = waiting.front();
      waiting.pop_front();
      answered += bytes;
      if (bytes > 0 && !failure) sent(answered);
    };
    auto answers_ready = [&] { return ssh_channel_poll(sftp_->channel, 0) > 0; };
    std::vector<char> buffer(write_size_);
    uint64_t total = 0;
    try {
      for (size_t got; (got = picture.read(buffer.data(), buffer.size())) > 0;) {
        // No more than so much unanswered: a server that stops answering stops the sending too,
        // and the bytes counted as sent are never far behind those on their way.
        while (total - answered >= kMostUnanswered) answer_one();
        if (!pipe.write(handle, total, std::string_view(buffer.data(), got))) throw lost();
        waiting.push_back(got);
        total += got;
        while (!waiting.empty() && answers_ready()) answer_one();
      }
    } catch (const RemoteFailure&) {
      throw;
    } catch (...) {
      while (!waiting.empty()) answer_one();
      waiting.push_back(0);
      if (pipe.close(handle)) answer_one();
      throw;
    }
    // The time with the close: the server does one after the other, and the time of a file that
    // fails is no harm, for it never gets its name. A refusal is no failure (set_modified()).
    if (!pipe.close(handle) || !pipe.set_times(remote, picture.modified())) throw lost();
    waiting.push_back(0);
    while (!waiting.empty()) answer_one();
    SftpPipeline::Answer stamped = pipe.next();
    throw_if_lost(stamped);
    if (failure) throw *failure;
    stamped_ = {path, picture.modified(), stamped.ok()};
  }

  bool set_modified(const std::string& path, int64_t modified) override {
    if (stamped_.path == path && stamped_.modified == modified) return stamped_.set;
    timeval times[2] = {{static_cast<time_t>(modified), 0}, {static_cast<time_t>(modified), 0}};
    StallWatch::Call call(watch_);
    if (sftp_utimes(sftp_, sftp_path(path).c_str(), times) == 0) return true;
    RemoteFailure failure = failure_now();
    if (failure.problem() == RemoteProblem::kConnectionLost ||
        failure.problem() == RemoteProblem::kCancelled) {
      throw failure;
    }
    return false;
  }

  // Each write was answered, and the close: the server holds every byte.
  bool put_confirms_size() const override { return true; }

  // SFTP's rename refuses a name that is taken (OpenSSH links, then unlinks): only a refusal
  // asks what the name holds.
  bool rename_new(const std::string& from, const std::string& to) override {
    // The rename and a look at the name in one round trip: the look tells a refusal for a taken
    // name from any other, and else answers the stat() of the name that follows.
    SftpPipeline pipe(sftp_, watch_);
    if (!pipe.rename(sftp_path(from), sftp_path(to)) || !pipe.stat(sftp_path(to))) throw lost();
    SftpPipeline::Answer renamed = pipe.next();
    SftpPipeline::Answer looked = pipe.next();
    throw_if_lost(renamed);
    throw_if_lost(looked);
    bool there = looked.kind == SftpPipeline::Answer::kAttributes;
    if (!renamed.ok()) {
      if (there) return false;
      throw failure_of(renamed, RemoteProblem::kOther);
    }
    std::optional<RemoteEntry> entry;
    if (there) {
      entry = looked.entry;
      entry->name = to.substr(to.rfind('/') + 1);
    } else if (looked.status != SSH_FX_NO_SUCH_FILE && looked.status != SSH_FX_NO_SUCH_PATH) {
      return true;
    }
    known_ = {to, entry};
    return true;
  }

  // SFTP's rename never replaces on OpenSSH, and libssh 0.10 does not speak its posix-rename: the
  // old file steps aside under a temporary name first, and goes once the new one has its name.
  // Should the connection drop in between, the next upload finds the name free and the old file
  // among the leftovers. libssh 0.11 sends posix-rename where the server offers it: there the
  // first rename replaces.
  void rename_over(const std::string& from, const std::string& to) override {
    StallWatch::Call call(watch_);
    if (sftp_rename(sftp_, sftp_path(from).c_str(), sftp_path(to).c_str()) == 0) return;
    if (!connected() || !stat(to)) fail();
    size_t slash = to.rfind('/');
    std::string aside = remote_path(to.substr(0, slash), temporary_name(to.substr(slash + 1)));
    if (sftp_rename(sftp_, sftp_path(to).c_str(), sftp_path(aside).c_str()) != 0) fail();
    if (sftp_rename(sftp_, sftp_path(from).c_str(), sftp_path(to).c_str()) != 0) {
      RemoteFailure failure = failure_now();
      sftp_rename(sftp_, sftp_path(aside).c_str(), sftp_path(to).c_str());
      throw failure;
    }
    sftp_unlink(sftp_, sftp_path(aside).c_str());
  }

  void remove(const std::string& path) override {
    StallWatch::Call call(watch_);
    if (sftp_unlink(sftp_, sftp_path(path).c_str()) != 0) fail();
  }

  void watch_cancel(const std::atomic<bool>* cancel) override { watch_.watch_cancel(cancel); }

 private:
  // The largest write the server takes: what it says where libssh can ask (0.11), else what
  // OpenSSH's server takes where it is one, else what every server takes.
  size_t largest_write() {
#if LIBSSH_VERSION_INT >= SSH_VERSION_INT(0, 11, 0)
    StallWatch::Call call(watch_);
    sftp_limits_t limits = sftp_limits(sftp_);
    if (limits == nullptr) return kSmallestWrite;
    size_t largest = static_cast<size_t>(limits->max_write_length);
    sftp_limits_free(limits);
    return std::clamp(largest, kSmallestWrite, kOpenSshWrite);
#else
    return sftp_extension_supported(sftp_, "limits@openssh.com", "1") ? kOpenSshWrite
                                                                        : kSmallestWrite;
#endif
  }

  static RemoteEntry entry_of(const std::string& name, const sftp_attributes_struct& attributes) {
    RemoteEntry entry;
    entry.name = name;
    entry.regular = attributes.type == SSH_FILEXFER_TYPE_REGULAR;
    entry.size = attributes.size;
    // Without this flag the server sent no times, and `modified` stays absent instead of reading
    // as 0.
    if (attributes.flags & SSH_FILEXFER_ATTR_ACMODTIME) entry.modified = attributes.mtime;
    return entry;
  }

  // No answer, or a broken one: the connection is as good as lost.
  void throw_if_lost(const SftpPipeline::Answer& answer) {
    if (answer.kind == SftpPipeline::Answer::kLost) throw failure_of(answer, RemoteProblem::kOther);
  }

  // The failure that a pipelined request's answer, or the lack of one, means.
  RemoteFailure failure_of(const SftpPipeline::Answer& answer, RemoteProblem on_failure) {
    // An answer of another kind than the request's is a broken server, as good as lost.
    if (answer.kind != SftpPipeline::Answer::kStatus) {
      if (!answer.came) return lost();
      return RemoteFailure(RemoteProblem::kConnectionLost, "a szerver hibás választ küldött");
    }
    if (answer.status == SSH_FX_NO_CONNECTION || answer.status == SSH_FX_CONNECTION_LOST) {
      return RemoteFailure(RemoteProblem::kConnectionLost, printable_server_text(answer.text));
    }
    return status_failure(answer.status, printable_server_text(answer.text), on_failure);
  }

  // What SFTP's status code says went wrong.
  static RemoteFailure status_failure(uint32_t status, const std::string& detail,
                                      RemoteProblem on_failure) {
    switch (status) {
      case SSH_FX_PERMISSION_DENIED:
      case SSH_FX_WRITE_PROTECT:
        return RemoteFailure(RemoteProblem::kPermission, detail);
      case SSH_FX_NO_SUCH_FILE:
      case SSH_FX_NO_SUCH_PATH:
        return RemoteFailure(RemoteProblem::kNotFound, detail);
      case SSH_FX_FAILURE:
        return RemoteFailure(on_failure, detail);
      default:
        return RemoteFailure(RemoteProblem::kOther, detail);
    }
  }

  // A request that could not be sent or answered: the connection, cut or broken.
  RemoteFailure lost() {
    RemoteFailure failure = failure_now();
    if (failure.problem() == RemoteProblem::kCancelled ||
        failure.problem() == RemoteProblem::kConnectionLost) {
      return failure;
    }
    // libssh's text is of this failure only when the session broke; otherwise it is the last
    // refusal it met, which has nothing to do with a channel the server closed.
    if (ssh_get_error_code(login_.session()) != SSH_FATAL) {
      return RemoteFailure(RemoteProblem::kConnectionLost, "a szerver lezárta a kapcsolatot");
    }
    return RemoteFailure(RemoteProblem::kConnectionLost,
                         printable_server_text(ssh_get_error(login_.session())));
  }

  void close_quietly(sftp_file file) {
    StallWatch::Call call(watch_);
    sftp_close(file);
  }

  bool is_missing() {
    int error = sftp_get_error(sftp_);
    // The connection is checked first, so that a lost one is not taken for a missing file.
    return connected() && (error == SSH_FX_NO_SUCH_FILE || error == SSH_FX_NO_SUCH_PATH);
  }

  bool connected() { return ssh_is_connected(login_.session()) != 0; }

  [[noreturn]] void fail(RemoteProblem on_failure = RemoteProblem::kOther) {
    throw failure_now(on_failure);
  }

  // What the last failed call means, from SFTP's status and the session's state.
  RemoteFailure failure_now(RemoteProblem on_failure = RemoteProblem::kOther) {
    switch (watch_.ended()) {
      case StallWatch::Ended::kStalled:
        return RemoteFailure(RemoteProblem::kConnectionLost,
                             stalled_detail(watch_.limit_seconds()));
      case StallWatch::Ended::kCancelled:
        return RemoteFailure(RemoteProblem::kCancelled, "megszakítva");
      case StallWatch::Ended::kNot:
        break;
    }
    int error = sftp_get_error(sftp_);
    std::string detail = printable_server_text(ssh_get_error(login_.session()));
    if (!connected() || error == SSH_FX_CONNECTION_LOST || error == SSH_FX_NO_CONNECTION ||
        (error == SSH_FX_OK && ssh_get_error_code(login_.session()) == SSH_FATAL)) {
      return RemoteFailure(RemoteProblem::kConnectionLost, detail);
    }
    return status_failure(static_cast<uint32_t>(error), detail, on_failure);
  }

  SiteAddress address_;
  // Before the login, whose socket it watches, and gone after it.
  StallWatch watch_;
  SshLogin login_;
  sftp_session sftp_ = nullptr;
  size_t write_size_ = kSmallestWrite;
  // The file last sent, and whether its time was set with it.
  struct Stamped {
    std::string path;
    int64_t modified = 0;
    bool set = false;
  } stamped_;
  // What a name held right after a rename, for the stat() of it that comes next.
  std::optional<std::pair<std::string, std::optional<RemoteEntry>>> known_;
};

}  // namespace

SiteConnection connect_sftp(const SiteAddress& address, const ConnectOptions& options) {
  auto site = std::make_unique<SftpSite>(address, options);
  SiteConnection connection;
  connection.added_host_key = site->login().added_host_key();
  connection.known_hosts_file = site->login().known_hosts_file();
  connection.connections = options.connections;
  // Each further connection a session of its own, on a thread of its own: libssh 0.10 has no
  // writes that wait together, and a session is for one thread at a time.
  ConnectOptions further = options;
  further.required_host_key = site->login().host_key();
  further.password = site->login().password();
  connection.another = further_connections(
      address, further,
      [](const SiteAddress& a, const ConnectOptions& o) -> std::unique_ptr<RemoteSite> {
        return std::make_unique<SftpSite>(a, o);
      });
  std::fill(further.password.begin(), further.password.end(), '\0');
  connection.site = std::move(site);
  return connection;
}
