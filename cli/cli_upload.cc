#include "cli/cli_upload.h"

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iostream>

#include "base/failure.h"
#include "cli/cli_run.h"
#include "cli/password_input.h"
#include "upload/cover_upload.h"
#include "upload/upload_texts.h"

namespace {

ConnectOptions connect_options(const CliOptions& o, const SiteAddress& address) {
  ConnectOptions options;
  options.allow_plain_ftp = o.allow_plain_ftp;
  options.accept_new_host_key = o.accept_new_host_key;
  if (o.ca_file) options.ca_file = *o.ca_file;
  if (o.connections) options.connections = *o.connections;
  if (o.password_file) {
    options.password = read_password_file(*o.password_file);
  } else {
    std::string prompt = "Jelszó (" + address.user + "@" + address.host_and_port() + "): ";
    options.ask_password = [prompt] { return ask_password_on_terminal(prompt); };
  }
  return options;
}

// On a terminal only: a line for each file once it is sent, in the order they end (several go
// at once), and below them the run's progress, rewritten in place.
class ProgressLine {
 public:
  explicit ProgressLine(std::ostream& out) : out_(out), shown_(::isatty(STDOUT_FILENO) == 1) {}

  void operator()(const UploadStep& step) {
    if (!shown_) return;
    if (step.sent == step.size) {
      out_ << kClearLine << "\r" << upload_step_text(step) << "\n";
    }
    out_ << "\r" << upload_run_text(step) << kToEndOfLine << std::flush;
    open_ = true;
  }

  // Takes the run's line away, so that the summary starts on its own.
  void finish() {
    if (open_) out_ << kClearLine << std::flush;
    open_ = false;
  }

 private:
  static constexpr const char* kToEndOfLine = "\x1b[K";
  static constexpr const char* kClearLine = "\r\x1b[K";
  std::ostream& out_;
  bool shown_;
  bool open_ = false;
};

}  // namespace

std::vector<NamedCover> covers_to_upload(const CliOptions& o, const Extraction& extraction) {
  if (!o.upload) return {};
  return named_covers(extraction, o.image_folder, "A borítóképek nem tölthetők fel:",
                      "Egy kép sem lett feltöltve.");
}

int upload_covers(const CliOptions& o, const std::vector<NamedCover>& covers, std::ostream& out,
                  std::ostream& err) {
  SiteAddress address = parse_site_address(*o.upload);
  ConnectOptions options = connect_options(o, address);
  CoverUpload upload(address, covers);
  try {
    upload.prepare(options);
  } catch (const UnknownHostKey& unknown) {
    throw Failure(std::string(unknown.what()) +
                  "\nHa egyezik, futtasd újra a --accept-new-host-key kapcsolóval: a kulcs akkor "
                  "bekerül a known_hosts fájlba. Egy kép sem lett feltöltve.");
  } catch (const UnverifiedCertificate& unverified) {
    throw Failure(std::string(unverified.what()) +
                  "\nA saját hitelesítő tanúsítványfájlját a --ca-file kapcsoló is megadhatja. "
                  "Egy kép sem lett feltöltve.");
  } catch (const Failure& failure) {
    throw Failure(std::string(failure.what()) + "\nEgy kép sem lett feltöltve.");
  }
  std::fill(options.password.begin(), options.password.end(), '\0');
  const SiteConnection& connection = upload.connection();
  if (!connection.added_host_key.empty()) {
    out << "A szerver gépkulcsa (" << connection.added_host_key
        << ") elfogadva, és bekerült ide: " << connection.known_hosts_file << "\n";
  }
  out << upload_plan_text(address, upload.plan()) << "\n" << std::flush;
  ProgressLine progress(out);
  UploadOutcome outcome = upload.run(o.replace_changed, std::ref(progress));
  progress.finish();
  out << upload_summary_text(outcome) << "\n";
  for (const std::string& failure : outcome.failures) err << failure << "\n";
  if (!outcome.kept_changed.empty()) {
    err << "A szerveren lévő, eltérő képeket a --replace-changed kapcsoló cseréli le a "
           "mostaniakra; előbb nézd meg, melyik a jó.\n";
  }
  return outcome.complete() ? kExitSuccess : kExitFailure;
}
