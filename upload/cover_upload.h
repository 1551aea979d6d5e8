#ifndef PELKOR_UPLOAD_COVER_UPLOAD_H_
#define PELKOR_UPLOAD_COVER_UPLOAD_H_

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "review/named_covers.h"
#include "upload/site_address.h"
#include "upload/site_connection.h"
#include "upload/upload_plan.h"

// The covers put onto a site, under the names the import file uses, into the site's
// components/com_booklibrary/covers. Two steps, so that a front end can ask about the plan in
// between: prepare() connects and lists the folder and changes nothing; run() sends. Each file is
// written under a temporary name and renamed into place once complete, so that no name the site
// uses ever holds part of a picture; the temporary files an interrupted run left are removed by
// the next. Both steps block; a front end runs them off its event loop, one at a time.

// Where the sending is: the `number`th of `count` files (in the plan's order), `sent` of its
// `size` bytes; and the whole run: `files_done` files ended (in place or not), `run_sent` of
// `run_size` bytes. Several files go at once, so their steps come mixed.
struct UploadStep {
  size_t number = 0;
  size_t count = 0;
  std::string name;
  uint64_t sent = 0;
  uint64_t size = 0;
  size_t files_done = 0;
  uint64_t run_sent = 0;
  uint64_t run_size = 0;
};

struct UploadOutcome {
  std::vector<std::string> uploaded;      // names new on the site
  std::vector<std::string> replaced;      // names whose different file was replaced
  size_t already_there = 0;
  std::vector<std::string> kept_changed;  // names whose different file was left as it was
  std::vector<std::string> failures;      // what went wrong, one text each, in order
  size_t left_out = 0;  // files not tried: the upload stopped at a failure or was cancelled
  bool cancelled = false;

  bool complete() const { return failures.empty() && kept_changed.empty() && left_out == 0; }
};

class LocalPicture;
class SendQueue;

class CoverUpload {
 public:
  // `covers` as named_covers() gives them.
  CoverUpload(const SiteAddress& address, std::vector<NamedCover> covers);
  ~CoverUpload();
  CoverUpload(const CoverUpload&) = delete;
  CoverUpload& operator=(const CoverUpload&) = delete;

  // Connects, makes sure that the address names a site with BookLibrary, and plans. A failure
  // here, connecting or looking, is a Failure (UnknownHostKey for a new SSH key) and nothing
  // has been sent.
  const UploadPlan& prepare(const ConnectOptions& options);
  // The same on a site already connected: what prepare() does after connecting.
  const UploadPlan& prepare(SiteConnection connection);

  const UploadPlan& plan() const { return plan_; }
  const SiteConnection& connection() const { return connection_; }
  const SiteAddress& address() const { return address_; }

  // Sends the missing covers, and the changed ones too when `replace_changed`, several at once,
  // each connection taking the next file when it is done with one (the connection's own
  // `connections`; the further ones are opened as the first one sends). A picture that cannot be
  // read is left out; a connection that is lost fails its file and ends, the others go on; any
  // other failure of the server ends the run once the files on their way have ended. `cancel`
  // ends the run at once, cutting every connection in the middle of its file; a file left
  // half-sent stays under its temporary name for the next run to remove. `progress` is called
  // from the connections' threads, one at a time. Never throws for what the server or the
  // pictures do. The further connections, and the password they need, go with the run.
  UploadOutcome run(bool replace_changed, const std::function<void(const UploadStep&)>& progress,
                    const std::atomic<bool>* cancel = nullptr);

 private:
  void make_room(UploadOutcome& outcome);
  void send_all(SendQueue& queue, const std::atomic<bool>* cancel, UploadOutcome& outcome);
  // Sends files from `queue` over `site` until none is left or the connection is gone.
  void work(RemoteSite& site, SendQueue& queue);
  // False when the connection cannot go on.
  bool send(RemoteSite& site, SendQueue& queue, size_t index);
  // The steps of a file, each ending with a RemoteFailure.
  void put_whole(RemoteSite& site, LocalPicture& picture, const std::string& temporary,
                 const std::function<void(uint64_t)>& sent);
  // False when the name was taken meanwhile and the file is not `replacing` one.
  bool move_into_place(RemoteSite& site, const std::string& temporary, const std::string& target,
                       bool replacing);
  void check_in_place(RemoteSite& site, const std::string& target, uint64_t size);
  void remove_quietly(RemoteSite& site, const std::string& path);
  std::string file_failure_text(const RemoteFailure& failure, const std::string& name) const;

  SiteAddress address_;
  std::vector<NamedCover> covers_;
  SiteConnection connection_;
  UploadPlan plan_;
};

#endif  // PELKOR_UPLOAD_COVER_UPLOAD_H_
