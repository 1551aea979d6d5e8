#ifndef PELKOR_WINDOW_UPLOAD_DIALOG_H_
#define PELKOR_WINDOW_UPLOAD_DIALOG_H_

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "review/named_covers.h"

class Desktop;
class Interp;
class CoverUpload;
struct ConnectOptions;

// The dialog "Feltöltés a webhelyre": the site's address (remembered, upload_settings.h), a
// password that is never kept, plain FTP only when ticked, and the upload of the covers that the
// command line's --upload sends. The upload runs off the event loop with a progress bar; "Mégse"
// cuts it at once, also in the middle of a file or while the server does not answer. An unknown server key and files that differ on the site are
// asked about; the end is a box with the summary and every failure. Its methods are the handlers
// of its buttons.
class UploadDialog {
 public:
  static constexpr const char* kWindow = ".upload";
  static constexpr const char* kAddressVar = "upload_address";
  static constexpr const char* kPasswordVar = "upload_password";
  static constexpr const char* kPlainFtpVar = "upload_plain_ftp";
  static constexpr const char* kProgressVar = "upload_progress";  // 0 to 100
  static constexpr const char* kStatusVar = "upload_status";
  static constexpr const char* kStartButton = ".upload.buttons.start";
  static constexpr const char* kCancelButton = ".upload.buttons.cancel";

  // `covers` gives the covers to send when an upload starts, or fails with the text to show.
  // `parent` is the window the dialog belongs to; it and `busy_windows` take no input while the
  // upload runs.
  UploadDialog(Interp& root, Desktop& desktop, std::string parent,
               std::vector<std::string> busy_windows,
               std::function<std::vector<NamedCover>()> covers);
  ~UploadDialog();
  UploadDialog(const UploadDialog&) = delete;
  UploadDialog& operator=(const UploadDialog&) = delete;

  // Shows the dialog, raised when it is open, with the remembered address.
  void open();
  void start();
  // While an upload runs: cut the connection at once. Otherwise: close.
  void cancel();
  void close();
  bool is_open();
  bool running() const { return running_; }

 private:
  struct Progress;

  void build();
  void set_inputs_enabled(bool enabled);
  void set_status(const std::string& text, double percent);
  bool prepare(CoverUpload& upload, ConnectOptions& options);
  void send(CoverUpload& upload, bool replace);
  void in_background(const std::function<void()>& work);
  void refresh();

  Interp& root_;
  Desktop& desktop_;
  std::string parent_;
  std::vector<std::string> busy_windows_;
  std::function<std::vector<NamedCover>()> covers_;
  std::unique_ptr<Progress> progress_;
  std::atomic<bool> cancel_requested_{false};
  bool running_ = false;
};

#endif  // PELKOR_WINDOW_UPLOAD_DIALOG_H_
