#ifndef PELKOR_UPLOAD_CURL_TRANSFER_H_
#define PELKOR_UPLOAD_CURL_TRANSFER_H_

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class LocalPicture;

// The callbacks of one libcurl request of the FTP site and what they share. Exceptions wait in
// the Transfer until libcurl has returned, for none may pass through C.

// libcurl's data, when nobody asked for it, would go to standard output.
size_t discard_data(char* data, size_t size, size_t count, void* unused);

// An FTP listing, held to what a real covers folder could need: no more lines than entries, no
// more text than names (listing_limits.h); `too_large` once it went beyond.
struct Listing {
  std::string text;
  size_t lines = 0;
  bool too_large = false;
};
size_t collect_listing(char* data, size_t size, size_t count, void* listing);

// What one transfer reads, reports and is watched by.
struct Transfer {
  LocalPicture* picture = nullptr;                             // the file sent
  const std::function<void(uint64_t)>* sent = nullptr;         // hears the bytes sent so far
  const std::function<bool(const char*, size_t)>* take = nullptr;  // the bytes received
  uint64_t last_reported = 0;
  std::exception_ptr failure;
  bool taken_enough = false;  // `take` wanted no more
  // libcurl's own limits wait for a reply or a slow transfer; these end the wait on a cancel,
  // and when no byte has moved for the limit, whatever libcurl is waiting for.
  int limit_seconds = 60;
  const std::atomic<bool>* cancel = nullptr;
  curl_off_t moved = -1;
  std::chrono::steady_clock::time_point last_move = std::chrono::steady_clock::now();
  bool stalled = false;
  bool cancelled = false;
};
size_t read_picture(char* buffer, size_t size, size_t count, void* transfer);
size_t take_bytes(char* data, size_t size, size_t count, void* transfer);
// The progress callback: called by libcurl about once a second while it waits, and as bytes
// move.
int watch_transfer(void* transfer, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent);

// The server's replies to one request, without their control characters: the last line, for the
// texts that quote it, and each reply's last line ("213 1234") beside the verb of the command it
// answers ("SIZE"), for the commands whose answer is read: libcurl sends its own among them (a
// CWD after a QUOTE). A few dozen at most: a request sends no more commands.
struct Replies {
  std::string last;
  std::vector<std::string> waiting;  // verbs sent and not answered yet
  std::vector<std::pair<std::string, std::string>> answers;

  // The replies to the commands of this verb, in their order.
  std::vector<std::string> to(const std::string& verb) const;
};
inline constexpr size_t kMostReplies = 64;

// The debug callback: the server's replies into `replies`. Nothing of what is sent is kept, for
// the password goes that way.
int note_reply(CURL* curl, curl_infotype type, char* data, size_t size, void* replies);

#endif  // PELKOR_UPLOAD_CURL_TRANSFER_H_
