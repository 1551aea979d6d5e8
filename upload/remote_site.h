#ifndef PELKOR_UPLOAD_REMOTE_SITE_H_
#define PELKOR_UPLOAD_REMOTE_SITE_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"

class LocalPicture;

// One entry of a remote folder.
struct RemoteEntry {
  std::string name;
  bool regular = true;  // a file, not a folder, link or other
  uint64_t size = 0;
  std::optional<int64_t> modified;  // seconds since 1970, where the protocol tells them exactly
};

// What went wrong with a file operation on the server, told apart so that the upload can say it
// in the user's words; the message is the server's or the library's own, for the details.
enum class RemoteProblem {
  kPermission,      // the server refused: no right to write, create, rename or delete there
  kNoSpace,         // the disk or the quota is full, or the server could not write the file
  kConnectionLost,  // the connection ended or stopped answering
  kCancelled,       // the user cancelled: the connection was cut
  // The server stopped taking a file and did not say why: over FTP a full disk and a broken
  // connection look alike when the data connection breaks before the server's answer is read.
  kStoppedTaking,
  kNotFound,        // the folder or file does not exist
  kRenameRefused,   // the server would not give the file its name
  kNotInPlace,      // the server said it renamed the file, but the name does not hold it
  kOther,
};

class RemoteFailure : public Failure {
 public:
  RemoteFailure(RemoteProblem problem, const std::string& detail)
      : Failure(detail), problem_(problem) {}
  RemoteProblem problem() const { return problem_; }

 private:
  RemoteProblem problem_;
};

// A connected and logged-in site, over SFTP or FTP. Paths are absolute ("/a/b") or below the
// login folder ("~", "~/a/b"), names without a slash. Every failure of an operation is a
// RemoteFailure; a LocalPicture's failure passes through put() unchanged.
class RemoteSite {
 public:
  virtual ~RemoteSite() = default;

  virtual bool is_folder(const std::string& path) = 0;
  // Every entry of the folder, hidden ones included; absent when the folder does not exist.
  virtual std::optional<std::vector<RemoteEntry>> list(const std::string& folder) = 0;
  // The file at `path`, absent when there is none; its time where the server tells it.
  virtual std::optional<RemoteEntry> stat(const std::string& path) = 0;
  // The file's modification time, for a file whose size is known: absent where the server tells
  // none, or there is no such file.
  virtual std::optional<int64_t> modified_time(const std::string& path) {
    std::optional<RemoteEntry> entry = stat(path);
    return entry ? entry->modified : std::nullopt;
  }
  // Hands the file's bytes to `take` in pieces until it returns false or the file ends.
  virtual void fetch(const std::string& path,
                     const std::function<bool(const char* bytes, size_t size)>& take) = 0;
  virtual void make_folder(const std::string& path) = 0;
  // Writes `picture` whole into the new file `path`, readable by the web server. `sent` hears the
  // number of bytes sent so far, now and then.
  virtual void put(LocalPicture& picture, const std::string& path,
                   const std::function<void(uint64_t sent)>& sent) = 0;
  // Sets the file's modification time; false when the server does not (it keeps no times, or
  // refuses), which is no failure: such a file is judged by its content.
  virtual bool set_modified(const std::string& path, int64_t modified) = 0;
  // Whether a put() that returned has been answered for every byte, so that the server holds the
  // whole file (SFTP answers each write); otherwise the upload asks the file's size.
  virtual bool put_confirms_size() const { return false; }
  // Gives `from` the name `to`, replacing a file of that name.
  virtual void rename_over(const std::string& from, const std::string& to) = 0;
  // Gives `from` the name `to` only where no file has that name; false, with `from` left as it
  // was, where one has. Where the protocol's rename cannot refuse, the name is looked at first.
  virtual bool rename_new(const std::string& from, const std::string& to) {
    if (stat(to)) return false;
    rename_over(from, to);
    return true;
  }
  virtual void remove(const std::string& path) = 0;
  // From now on, the operation under way ends at once when `cancel` turns true; may be null.
  virtual void watch_cancel(const std::atomic<bool>* cancel) = 0;
};

// "a/b" from the folder "a" and the name "b".
inline std::string remote_path(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

#endif  // PELKOR_UPLOAD_REMOTE_SITE_H_
