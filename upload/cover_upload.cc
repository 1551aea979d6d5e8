/*
 * Puts a set of cover pictures onto a site in two steps that share plan_ and connection_. Planning
 * checks the folders, lists what is there and changes nothing; sending reads that plan, so
 * prepare() has to come before run(). Sending first makes room over the one open connection, then
 * lets several threads, each with a connection of its own, take file indexes from a single
 * SendQueue. Server failures travel as RemoteFailure, whose problem() decides whether a file, a
 * connection or the whole run ends, and become Hungarian texts for the user.
 */
#include "upload/cover_upload.h"

#include "upload/local_picture.h"
#include "upload/same_picture.h"
#include "upload/send_queue.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The run ends at a failure of the server: what stopped one file stops the next.
struct Stop {
  bool cancelled = false;  // by the user, not by a failure
};

// `what` completes two of the sentences, so it has to be a Hungarian infinitive with its object,
// such as "létrehozni a(z) /x mappát". These texts are for failures of the folder as a whole;
// file_failure_text() has those that name one file.
std::string site_failure_text(const SiteAddress& address, const RemoteFailure& failure,
                              const std::string& what) {
  switch (failure.problem()) {
    case RemoteProblem::kPermission:
      return "A szerver nem engedi " + what + " (hozzáférés megtagadva: " + failure.what() +
             "). Ellenőrizd, hogy a(z) '" + address.user + "' felhasználó hozzáfér-e, vagy kérdezd "
             "meg a tárhely üzemeltetőjét.";
    case RemoteProblem::kConnectionLost:
      return "Megszakadt a kapcsolat a(z) " + address.host_and_port() + " szerverrel (" +
             failure.what() + "). Ellenőrizd az internetkapcsolatot, majd próbáld újra.";
    // Reached from prepare() alone: make_room() turns a cancel into a Stop before it asks for a
    // text. So it is true here that no picture was sent.
    case RemoteProblem::kCancelled:
      return "A feltöltés megszakítva: egy kép sem lett feltöltve.";
    default:
      return "A szerver hibát jelzett, nem sikerült " + what + " (" + failure.what() + ").";
  }
}

}  // namespace

CoverUpload::CoverUpload(const SiteAddress& address, std::vector<NamedCover> covers)
    : address_(address), covers_(std::move(covers)) {}

CoverUpload::~CoverUpload() = default;

const UploadPlan& CoverUpload::prepare(const ConnectOptions& options) {
  return prepare(connect_to_site(address_, options));
}

const UploadPlan& CoverUpload::prepare(SiteConnection connection) {
  connection_ = std::move(connection);
  // Taken from the member, since the move above has emptied the parameter. The site must not be
  // null.
  RemoteSite& site = *connection_.site;
  std::string root = address_.site_root;
  std::string component = remote_path(root, std::string(kComponentFolder));
  try {
    // The root is looked at before the component folder, so that a mistyped path and a folder
    // without BookLibrary get different advice.
    if (!site.is_folder(root)) {
      throw Failure("A(z) " + root + " mappa nem létezik a(z) " + address_.host_and_port() +
                    " szerveren. Ellenőrizd a címben az útvonalat: a Joomla webhely gyökérmappáját "
                    "kell megadni (ahol a configuration.php van), például /public_html.");
    }
    if (!site.is_folder(component)) {
      throw Failure("A(z) " + root + " mappában nincs " + std::string(kComponentFolder) +
                    " mappa, így ez nem egy BookLibraryt futtató Joomla webhely gyökere. "
                    "Ellenőrizd a címben az útvonalat: a webhely gyökérmappáját kell megadni "
                    "(ahol a configuration.php van), például /public_html vagy /var/www/html.");
    }
    // The covers folder itself may be missing and that is no failure: the listing then has no
    // value, the plan has folder_exists false, and make_room() makes the folder.
    plan_ = plan_upload(covers_, site.list(address_.covers_folder()));
    // Needs the finished plan, as it moves files of equal size to where they belong. It may have
    // to read them from the server, so planning can take as long as those transfers.
    settle_same_size(plan_, site, address_.covers_folder());
  } catch (const RemoteFailure& failure) {
    throw Failure(site_failure_text(address_, failure,
                                    "megnézni a(z) " + address_.covers_folder() + " mappát"));
  }
  return plan_;
}

UploadOutcome CoverUpload::run(bool replace_changed,
                               const std::function<void(const UploadStep&)>& progress,
                               const std::atomic<bool>* cancel) {
  UploadOutcome outcome;
  outcome.already_there = plan_.already_there.size();
  // The entries point into plan_ and do not copy the covers, so plan_ must stay unchanged until
  // the queue is gone.
  std::vector<SendQueue::Entry> entries;
  for (const NamedCover& cover : plan_.missing) entries.push_back({&cover, false});
  for (const ChangedCover& changed : plan_.changed) {
    if (replace_changed) {
      entries.push_back({&changed.cover, true});
    } else {
      // A kept file is not a failure, but it does make outcome.complete() false.
      outcome.kept_changed.push_back(changed.cover.name);
    }
  }
  for (const NamedCover& cover : plan_.blocked) {
    outcome.failures.push_back("'" + cover.name + "': a szerveren ezen a néven mappa vagy más áll, "
                               "nem fájl; a program nem cseréli le. Nézd meg a tárhely "
                               "fájlkezelőjében.");
  }
  RemoteSite& site = *connection_.site;
  // Set before make_room(), so that a cancel is also heard while the folder is made and the
  // leftovers are removed.
  site.watch_cancel(cancel);
  SendQueue queue(std::move(entries), progress, cancel);
  bool room = true;
  // With nothing to send, the folder is neither made nor cleared of leftovers.
  if (queue.size() > 0) {
    try {
      make_room(outcome);
    } catch (const Stop& stop) {
      room = false;
      if (stop.cancelled) outcome.cancelled = true;
    }
  }
  if (room) {
    send_all(queue, cancel, outcome);
  } else {
    // Nothing was tried, so the whole queue counts: three missing covers give left_out 3.
    outcome.left_out = queue.size();
  }
  // The flag is the caller's and may be gone after this call, while the site lives on in
  // connection_.
  site.watch_cancel(nullptr);
  // Another run() on the same object would therefore send over the first connection only.
  connection_.another = nullptr;
  return outcome;
}

// The first connection sends at once; each further one takes files once it is made. A server
// that will not have one more is no failure: the files go over those it took.
void CoverUpload::send_all(SendQueue& queue, const std::atomic<bool>* cancel,
                           UploadOutcome& outcome) {
  size_t further = 0;
  if (connection_.another && connection_.connections > 1 && queue.size() > 1) {
    // No more connections than files: with 4 allowed and 3 files, min(3, 2) gives 2 further ones,
    // 3 in all. The conditions above keep both subtractions from going below zero, which would
    // wrap to a huge size_t.
    further = std::min(static_cast<size_t>(connection_.connections - 1), queue.size() - 1);
  }
  std::mutex refusals_mutex;
  std::vector<std::string> refusals;
  std::vector<std::thread> threads;
  for (size_t i = 0; i < further; ++i) {
    threads.emplace_back([&] {
      std::unique_ptr<RemoteSite> other;
      try {
        // Cut when no file is left for it, and so at the user's cancel too.
        other = connection_.another(&queue.closed());
      } catch (const OtherHostKey& refused) {
        // The one refusal worth telling the user. Other failures to connect are dropped below and
        // only mean fewer connections. The lock is needed because several threads may add here at
        // once.
        std::lock_guard<std::mutex> lock(refusals_mutex);
        refusals.push_back(refused.what());
      } catch (const std::exception&) {
      }
      if (other) {
        // run() set the flag on the first connection only; each further one needs it too.
        other->watch_cancel(cancel);
        work(*other, queue);
        // Closed before it is counted as ended, so that the wait below covers the closing as well.
        other.reset();
      }
      // Called even when no connection was made, because the wait below counts every thread
      // started.
      queue.connection_ended();
    });
  }
  // The calling thread does its share over the connection that prepare() left.
  work(*connection_.site, queue);
  queue.connection_ended();
  // The one added is the calling thread's own connection: 2 further ones make 3 ends to wait for.
  queue.wait_for_connections(further + 1);
  for (std::thread& thread : threads) thread.join();
  // Told after the joins, when no thread can change the queue's results any more.
  queue.tell(outcome);
  // The same warning from each connection that saw the other key says nothing more.
  if (!refusals.empty()) outcome.failures.push_back(refusals.front());
}

void CoverUpload::work(RemoteSite& site, SendQueue& queue) {
  // Tests whether there is an index, not its value, so index 0 is sent too. After send() has
  // stopped the queue there is none, and the loop ends on each connection.
  while (std::optional<size_t> index = queue.take()) {
    if (!send(site, queue, *index)) return;
  }
}

// The folder made when missing, and the leftovers of an interrupted run removed.
void CoverUpload::make_room(UploadOutcome& outcome) {
  RemoteSite& site = *connection_.site;
  const std::string folder = address_.covers_folder();
  if (!plan_.folder_exists) {
    try {
      site.make_folder(folder);
    } catch (const RemoteFailure& failure) {
      // A cancel leaves no failure text; run() sets outcome.cancelled from the Stop.
      if (failure.problem() == RemoteProblem::kCancelled) throw Stop{true};
      outcome.failures.push_back(
          site_failure_text(address_, failure, "létrehozni a(z) " + folder + " mappát"));
      throw Stop{};
    }
  }
  for (const std::string& leftover : plan_.leftovers) {
    try {
      site.remove(remote_path(folder, leftover));
    } catch (const RemoteFailure& failure) {
      // A leftover that stays is hidden and harms nothing; a lost connection ends the run.
      if (failure.problem() == RemoteProblem::kCancelled) throw Stop{true};
      if (failure.problem() == RemoteProblem::kConnectionLost) {
        outcome.failures.push_back(file_failure_text(failure, leftover));
        throw Stop{};
      }
    }
  }
}

// Takes one file all the way from the disk to its final name. Each result is recorded with
// queue.finish(); the return value says only whether this connection can take another file, so a
// failed file may well return true.
bool CoverUpload::send(RemoteSite& site, SendQueue& queue, size_t index) {
  const NamedCover& cover = *queue.at(index).cover;
  bool replacing = queue.at(index).replacing;
  const std::string folder = address_.covers_folder();
  const std::string target = remote_path(folder, cover.name);
  // In the same folder as the target, so that the rename stays within it and the next listing
  // finds the file if it is left behind.
  const std::string temporary = remote_path(folder, temporary_name(cover.name));
  // Whether a temporary file may be on the server and has to be removed after a failure.
  bool written = false;
  try {
    // Opened before anything is written, so an unreadable picture leaves no trace on the server.
    LocalPicture picture(cover.source);
    uint64_t size = picture.size();
    queue.report(index, cover.name, 0, size);
    // Set before the transfer, because one that fails halfway can already have left a part.
    written = true;
    put_whole(site, picture, temporary,
              [&](uint64_t sent) { queue.report(index, cover.name, sent, size); });
    // The picture's time on the server tells the next run that the file is the same picture. A
    // server that keeps no times, or will not set them, has the file judged by its content.
    site.set_modified(temporary, picture.modified());
    // A file of that name that came since the plan was made is not the user's to lose.
    if (!move_into_place(site, temporary, target, replacing)) {
      site.remove(temporary);
      queue.finish(index, SendQueue::Result::kFailed,
                   "'" + cover.name + "': a feltöltés közben valaki más feltöltött egy ilyen nevű "
                   "fájlt; a program nem cserélte le. Indítsd újra a feltöltést, és nézd meg, "
                   "melyik a jó.");
      // Only this name is lost; the connection is sound and the queue goes on with the next file.
      return true;
    }
    // The temporary name has been given up by now, so a failed check below removes nothing.
    written = false;
    check_in_place(site, target, size);
    queue.finish(index, replacing ? SendQueue::Result::kReplaced : SendQueue::Result::kUploaded);
  } catch (const LocalPictureFailure& failure) {
    // Reading may fail in the middle, with part of the picture already sent. The fault is the
    // picture's, not the server's, so the queue is not stopped.
    if (written) remove_quietly(site, temporary);
    queue.finish(index, SendQueue::Result::kFailed,
                 "'" + cover.name + "' kimaradt: " + failure.what());
  } catch (const RemoteFailure& failure) {
    if (failure.problem() == RemoteProblem::kCancelled) {
      // No removal is tried after a cancel; the part waits for the next run.
      queue.finish(index, SendQueue::Result::kCancelled);
      return false;
    }
    bool lost = failure.problem() == RemoteProblem::kConnectionLost;
    // Over a lost connection a removal could not reach the server.
    if (written && !lost) remove_quietly(site, temporary);
    // Stopped before the file ends: a connection waiting for its first file to be in place would
    // take the next one in between, and fail it the same way.
    if (!lost) queue.stop();
    queue.finish(index, SendQueue::Result::kFailed, file_failure_text(failure, cover.name));
    // The queue was not stopped in this case, so the other connections still send what is left.
    if (lost) return false;
  }
  return true;
}

// What arrived is checked before it gets the name: a transfer that ended early must not pass.
void CoverUpload::put_whole(RemoteSite& site, LocalPicture& picture, const std::string& temporary,
                            const std::function<void(uint64_t)>& sent) {
  site.put(picture, temporary, sent);
  // Where the transfer itself vouches for the size, a further question to the server is spared.
  if (site.put_confirms_size()) return;
  std::optional<RemoteEntry> arrived = site.stat(temporary);
  // A file that is not there at all is told as 0 bytes arrived.
  if (!arrived || arrived->size != picture.size()) {
    throw RemoteFailure(RemoteProblem::kStoppedTaking,
                        std::to_string(arrived ? arrived->size : 0) + " bájt érkezett meg a(z) " +
                            std::to_string(picture.size()) + " bájtból");
  }
}

bool CoverUpload::move_into_place(RemoteSite& site, const std::string& temporary,
                                  const std::string& target, bool replacing) {
  try {
    if (!replacing) return site.rename_new(temporary, target);
    site.rename_over(temporary, target);
    return true;
  } catch (const RemoteFailure& failure) {
    // These three keep their kind: send() decides by the first two whether the connection goes on,
    // and the third has its own advice. The rest become kRenameRefused, so that a kPermission here
    // speaks of renaming and not of writing into the folder.
    switch (failure.problem()) {
      case RemoteProblem::kConnectionLost:
      case RemoteProblem::kCancelled:
      case RemoteProblem::kStoppedTaking:
        throw;
      default:
        throw RemoteFailure(RemoteProblem::kRenameRefused, failure.what());
    }
  }
}

// A server may answer a rename with success and leave the file where it was, or lose it: only
// what the name holds afterwards counts.
void CoverUpload::check_in_place(RemoteSite& site, const std::string& target, uint64_t size) {
  std::optional<RemoteEntry> placed = site.stat(target);
  if (!placed) {
    throw RemoteFailure(RemoteProblem::kNotInPlace, "a név alatt nincs fájl");
  }
  // The size alone would not do: a folder under that name has a size too.
  if (!placed->regular || placed->size != size) {
    throw RemoteFailure(RemoteProblem::kNotInPlace,
                        "a név alatt " + std::to_string(placed->size) + " bájt áll a(z) " +
                            std::to_string(size) + " bájt helyett");
  }
}

// Used while another failure is being handled. That one is what the user should hear, so a failure
// to remove must not replace it.
void CoverUpload::remove_quietly(RemoteSite& site, const std::string& path) {
  try {
    site.remove(path);
  } catch (const RemoteFailure&) {
  }
}

std::string CoverUpload::file_failure_text(const RemoteFailure& failure,
                                           const std::string& name) const {
  const std::string folder = address_.covers_folder();
  // There is no default, so a compiler that warns about switches points out a new RemoteProblem
  // without a text.
  switch (failure.problem()) {
    case RemoteProblem::kPermission:
      return "'" + name + "' nem tölthető fel: a szerver nem engedi az írást a(z) " + folder +
             " mappába (hozzáférés megtagadva: " + failure.what() + "). Ellenőrizd, hogy a(z) '" +
             address_.user + "' felhasználó írhat-e oda (a mappa jogosultságai a tárhely "
             "fájlkezelőjében), vagy kérd meg a tárhely üzemeltetőjét.";
    case RemoteProblem::kNoSpace:
      return "'" + name + "' nem tölthető fel: a szerveren elfogyott a hely, vagy betelt a "
             "tárhely kvótája (a szerver nem tudta leírni a fájlt: " + failure.what() + "). "
             "Szabadíts fel helyet a tárhelyen, majd indítsd újra a feltöltést; a félbemaradt "
             "fájl nem került a helyére.";
    case RemoteProblem::kConnectionLost:
      return "Megszakadt a kapcsolat a szerverrel '" + name + "' feltöltése közben (" +
             failure.what() + "). A félbemaradt fájl nem került a helyére; a következő feltöltés "
             "eltávolítja, és csak a hiányzó képeket küldi el. Ellenőrizd az internetkapcsolatot, "
             "majd indítsd újra.";
    // The server does not say which of the two causes it was, so the text gives advice for both.
    case RemoteProblem::kStoppedTaking:
      return "'" + name + "' nem tölthető fel: a szerver nem fogadta végig a fájlt (" +
             failure.what() + "). Vagy elfogyott a hely, illetve betelt a kvóta a tárhelyen – "
             "ekkor szabadíts fel helyet –, vagy megszakadt a kapcsolat – ekkor ellenőrizd az "
             "internetkapcsolatot. A félbemaradt fájl nem került a helyére; utána indítsd újra a "
             "feltöltést.";
    case RemoteProblem::kNotFound:
      return "'" + name + "' nem tölthető fel: a(z) " + folder + " mappa nem található a "
             "szerveren (" + failure.what() + "). Indítsd újra a feltöltést.";
    case RemoteProblem::kRenameRefused:
      return "'" + name + "' nem került a helyére: a szerver nem engedte átnevezni a feltöltött "
             "ideiglenes fájlt (" + failure.what() + "). Ellenőrizd, hogy a(z) '" +
             address_.user + "' felhasználó átnevezhet-e fájlokat a(z) " + folder + " mappában, "
             "vagy kérdezd meg a tárhely üzemeltetőjét.";
    case RemoteProblem::kNotInPlace:
      return "'" + name + "' nem került a helyére: a szerver jóváhagyta az átnevezést, de "
             "utána nem ez a kép áll ezen a néven (" + failure.what() + "). A szerver hibásan "
             "működik; nézd meg a tárhely fájlkezelőjében, és kérdezd meg az üzemeltetőt.";
    // Both callers deal with a cancel before they ask for a text; the general sentence below is
    // for kOther.
    case RemoteProblem::kCancelled:
    case RemoteProblem::kOther:
      break;
  }
  return "'" + name + "' nem tölthető fel: a szerver hibát jelzett (" + failure.what() + ").";
}
