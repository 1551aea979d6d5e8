/*
 * Callbacks that libcurl calls while a transfer runs: they feed it a picture, take what arrives,
 * watch for cancel and standstill, and pair FTP replies with commands. No exception may pass
 * through C code, so those that can throw from the caller's functions store the exception in
 * Transfer and stop the transfer by their return value. The flags there tell one reason for
 * stopping from another.
 */
#include "upload/curl_transfer.h"

#include <algorithm>
#include <string_view>

#include "upload/listing_limits.h"
#include "upload/local_picture.h"
#include "upload/server_text.h"

// A count smaller than what was offered would make curl fail the transfer.
size_t discard_data(char*, size_t size, size_t count, void*) { return size * count; }

size_t collect_listing(char* data, size_t size, size_t count, void* sink) {
  auto* listing = static_cast<Listing*>(sink);
  // Counted before the text is kept, so a flood of short lines is stopped as well as a long text.
  listing->lines += static_cast<size_t>(std::count(data, data + size * count, '\n'));
  if (listing->text.size() + size * count > kMaxListingBytes ||
      listing->lines > kMaxListingEntries) {
    listing->too_large = true;
    return 0;
  }
  listing->text.append(data, size * count);
  return size * count;
}

size_t read_picture(char* buffer, size_t size, size_t count, void* data) {
  auto* transfer = static_cast<Transfer*>(data);
  try {
    return transfer->picture->read(buffer, size * count);
  } catch (...) {
    transfer->failure = std::current_exception();
    return CURL_READFUNC_ABORT;
  }
}

size_t take_bytes(char* data, size_t size, size_t count, void* sink) {
  auto* transfer = static_cast<Transfer*>(sink);
  try {
    if ((*transfer->take)(data, size * count)) return size * count;
    // Stopping here is wanted, yet curl sees an error; the flag tells the two apart.
    transfer->taken_enough = true;
  } catch (...) {
    transfer->failure = std::current_exception();
  }
  return 0;
}

int watch_transfer(void* data, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent_now) {
  auto* transfer = static_cast<Transfer*>(data);
  if (transfer->cancel != nullptr && transfer->cancel->load()) {
    transfer->cancelled = true;
    return 1;
  }
  std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
  // Bytes in either direction restart the clock, so a slow transfer goes on and only a standing
  // one is ended.
  if (received + sent_now != transfer->moved) {
    transfer->moved = received + sent_now;
    transfer->last_move = now;
  } else if (now - transfer->last_move >= std::chrono::seconds(transfer->limit_seconds)) {
    transfer->stalled = true;
    return 1;
  }
  uint64_t sent = static_cast<uint64_t>(sent_now);
  // Curl calls this again and again even when nothing moves; only a changed count is passed on.
  if (transfer->sent == nullptr || sent == transfer->last_reported) return 0;
  transfer->last_reported = sent;
  try {
    (*transfer->sent)(sent);
  } catch (...) {
    transfer->failure = std::current_exception();
    return 1;
  }
  return 0;
}

std::vector<std::string> Replies::to(const std::string& verb) const {
  std::vector<std::string> found;
  for (const auto& [asked, reply] : answers) {
    if (asked == verb) found.push_back(reply);
  }
  return found;
}

int note_reply(CURL*, curl_infotype type, char* data, size_t size, void* sink) {
  auto* replies = static_cast<Replies*>(sink);
  std::string_view text(data, size);
  // Only the verb of what is sent: the password goes this way too.
  if (type == CURLINFO_HEADER_OUT && replies->waiting.size() < kMostReplies) {
    // "USER anna" is kept as "USER".
    replies->waiting.emplace_back(text.substr(0, text.find_first_of(" \r\n")));
  }
  if (type != CURLINFO_HEADER_IN) return 0;
  std::string reply = printable_server_text(text);
  if (!reply.empty()) replies->last = reply;
  // "213-" begins a reply of several lines, "213 " ends one; the greeting answers nothing sent.
  if (reply.size() < 4 || reply[3] != ' ' || replies->answers.size() >= kMostReplies) return 0;
  std::string verb;
  // Replies come in the order of the commands, so the oldest waiting verb belongs to this one.
  // With none waiting the verb stays empty.
  if (!replies->waiting.empty()) {
    verb = replies->waiting.front();
    replies->waiting.erase(replies->waiting.begin());
  }
  replies->answers.emplace_back(verb, reply);
  return 0;
}

