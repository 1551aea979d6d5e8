#include "upload/cover_upload.h"

#include "upload/local_picture.h"
#include "upload/same_picture.h"

namespace {

// The run ends at a failure of the server: what stopped one file stops the next.
struct Stop {
  bool cancelled = false;  // by the user, not by a failure
};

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
  RemoteSite& site = *connection_.site;
  std::string root = address_.site_root;
  std::string component = remote_path(root, std::string(kComponentFolder));
  try {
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
    plan_ = plan_upload(covers_, site.list(address_.covers_folder()));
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
  std::vector<std::pair<const NamedCover*, bool>> queue;
  for (const NamedCover& cover : plan_.missing) queue.push_back({&cover, false});
  for (const ChangedCover& changed : plan_.changed) {
    if (replace_changed) {
      queue.push_back({&changed.cover, true});
    } else {
      outcome.kept_changed.push_back(changed.cover.name);
    }
  }
  for (const NamedCover& cover : plan_.blocked) {
    outcome.failures.push_back("'" + cover.name + "': a szerveren ezen a néven mappa vagy más áll, "
                               "nem fájl; a program nem cseréli le. Nézd meg a tárhely "
                               "fájlkezelőjében.");
  }
  RemoteSite& site = *connection_.site;
  site.watch_cancel(cancel);
  size_t tried = 0;
  try {
    if (!queue.empty()) make_room(outcome);
    UploadStep step;
    step.count = queue.size();
    for (const auto& [cover, replacing] : queue) {
      if (cancel != nullptr && cancel->load()) {
        outcome.cancelled = true;
        break;
      }
      step.number = ++tried;
      send(*cover, replacing, step, progress, outcome);
    }
  } catch (const Stop& stop) {
    // A file cut short by the user was not tried to its end: it is left out, not failed.
    if (stop.cancelled) {
      outcome.cancelled = true;
      if (tried > 0) --tried;
    }
  }
  site.watch_cancel(nullptr);
  outcome.left_out = queue.size() - tried;
  return outcome;
}

// The folder made when missing, and the leftovers of an interrupted run removed.
void CoverUpload::make_room(UploadOutcome& outcome) {
  RemoteSite& site = *connection_.site;
  const std::string folder = address_.covers_folder();
  if (!plan_.folder_exists) {
    try {
      site.make_folder(folder);
    } catch (const RemoteFailure& failure) {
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

void CoverUpload::send(const NamedCover& cover, bool replacing, UploadStep& step,
                       const std::function<void(const UploadStep&)>& progress,
                       UploadOutcome& outcome) {
  RemoteSite& site = *connection_.site;
  const std::string folder = address_.covers_folder();
  const std::string target = remote_path(folder, cover.name);
  const std::string temporary = remote_path(folder, temporary_name(cover.name));
  bool written = false;
  try {
    LocalPicture picture(cover.source);
    step.name = cover.name;
    step.size = picture.size();
    step.sent = 0;
    if (progress) progress(step);
    written = true;
    put_whole(picture, temporary, step, progress);
    stamp(temporary, picture.modified());
    // A file of that name that came since the plan was made is not the user's to lose.
    if (!move_into_place(temporary, target, replacing)) {
      site.remove(temporary);
      outcome.failures.push_back("'" + cover.name + "': a feltöltés közben valaki más feltöltött "
                                 "egy ilyen nevű fájlt; a program nem cserélte le. Indítsd újra a "
                                 "feltöltést, és nézd meg, melyik a jó.");
      return;
    }
    written = false;
    check_in_place(target, picture.size());
    (replacing ? outcome.replaced : outcome.uploaded).push_back(cover.name);
  } catch (const LocalPictureFailure& failure) {
    if (written) remove_quietly(temporary);
    outcome.failures.push_back("'" + cover.name + "' kimaradt: " + failure.what());
  } catch (const RemoteFailure& failure) {
    if (failure.problem() == RemoteProblem::kCancelled) throw Stop{true};
    if (written && failure.problem() != RemoteProblem::kConnectionLost) remove_quietly(temporary);
    outcome.failures.push_back(file_failure_text(failure, cover.name));
    throw Stop{};
  }
}

// What arrived is checked before it gets the name: a transfer that ended early must not pass.
void CoverUpload::put_whole(LocalPicture& picture, const std::string& temporary, UploadStep& step,
                            const std::function<void(const UploadStep&)>& progress) {
  RemoteSite& site = *connection_.site;
  site.put(picture, temporary, [&](uint64_t sent) {
    step.sent = sent;
    if (progress) progress(step);
  });
  if (site.put_confirms_size()) return;
  std::optional<RemoteEntry> arrived = site.stat(temporary);
  if (!arrived || arrived->size != picture.size()) {
    throw RemoteFailure(RemoteProblem::kStoppedTaking,
                        std::to_string(arrived ? arrived->size : 0) + " bájt érkezett meg a(z) " +
                            std::to_string(picture.size()) + " bájtból");
  }
}

// The picture's time on the server tells the next run that the file is the same picture. A
// server that keeps no times, or will not set them, has the file judged by its content instead.
void CoverUpload::stamp(const std::string& temporary, int64_t modified) {
  connection_.site->set_modified(temporary, modified);
}

bool CoverUpload::move_into_place(const std::string& temporary, const std::string& target,
                                  bool replacing) {
  try {
    if (!replacing) return connection_.site->rename_new(temporary, target);
    connection_.site->rename_over(temporary, target);
    return true;
  } catch (const RemoteFailure& failure) {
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
void CoverUpload::check_in_place(const std::string& target, uint64_t size) {
  std::optional<RemoteEntry> placed = connection_.site->stat(target);
  if (!placed) {
    throw RemoteFailure(RemoteProblem::kNotInPlace, "a név alatt nincs fájl");
  }
  if (!placed->regular || placed->size != size) {
    throw RemoteFailure(RemoteProblem::kNotInPlace,
                        "a név alatt " + std::to_string(placed->size) + " bájt áll a(z) " +
                            std::to_string(size) + " bájt helyett");
  }
}

void CoverUpload::remove_quietly(const std::string& path) {
  try {
    connection_.site->remove(path);
  } catch (const RemoteFailure&) {
  }
}

std::string CoverUpload::file_failure_text(const RemoteFailure& failure,
                                           const std::string& name) const {
  const std::string folder = address_.covers_folder();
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
    case RemoteProblem::kCancelled:
    case RemoteProblem::kOther:
      break;
  }
  return "'" + name + "' nem tölthető fel: a szerver hibát jelzett (" + failure.what() + ").";
}
