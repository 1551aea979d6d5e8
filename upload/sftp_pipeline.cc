#include "upload/sftp_pipeline.h"

#include <sys/stat.h>

#include "upload/stall_watch.h"

namespace {

void put_u32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

void put_u64(std::string& out, uint64_t value) {
  put_u32(out, static_cast<uint32_t>(value >> 32));
  put_u32(out, static_cast<uint32_t>(value));
}

void put_string(std::string& out, std::string_view text) {
  put_u32(out, static_cast<uint32_t>(text.size()));
  out.append(text);
}

// The body of a request that names only a path or a handle.
std::string string_body(std::string_view text) {
  std::string body;
  put_string(body, text);
  return body;
}

// Reads the parts of a packet; any read past its end marks it broken.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  bool broken() const { return broken_; }
  uint8_t u8() { return static_cast<uint8_t>(take(1)[0]); }
  uint32_t u32() {
    std::string_view bytes = take(4);
    uint32_t value = 0;
    for (char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
    return value;
  }
  uint64_t u64() {
    uint64_t high = u32();
    return (high << 32) | u32();
  }
  std::string_view string() { return take(u32()); }

 private:
  std::string_view take(size_t size) {
    if (broken_ || size > data_.size()) {
      broken_ = true;
      static const char zeros[4] = {};
      return std::string_view(zeros, size <= 4 ? size : 0);
    }
    std::string_view part = data_.substr(0, size);
    data_.remove_prefix(size);
    return part;
  }

  std::string_view data_;
  bool broken_ = false;
};

// The largest answer taken. OpenSSH's server sends at most 256 KiB (100 entries of a folder at a
// time); another may send more of a listing at once, as libssh would take it. The bound is only
// against a length that would claim the memory.
constexpr uint32_t kLargestAnswer = 16 << 20;

// Version 3's attributes, as far as a file's kind, size and time go; the rest is read past, so
// that the next entry of a listing follows.
RemoteEntry attributes(Reader& reader) {
  RemoteEntry entry;
  uint32_t flags = reader.u32();
  if (flags & SSH_FILEXFER_ATTR_SIZE) entry.size = reader.u64();
  if (flags & SSH_FILEXFER_ATTR_UIDGID) {
    reader.u32();
    reader.u32();
  }
  uint32_t permissions = 0;
  if (flags & SSH_FILEXFER_ATTR_PERMISSIONS) permissions = reader.u32();
  if (flags & SSH_FILEXFER_ATTR_ACMODTIME) {
    reader.u32();
    entry.modified = reader.u32();
  }
  if (flags & SSH_FILEXFER_ATTR_EXTENDED) {
    for (uint32_t count = reader.u32(); count > 0 && !reader.broken(); --count) {
      reader.string();
      reader.string();
    }
  }
  entry.regular = (permissions & S_IFMT) == S_IFREG;
  return entry;
}

}  // namespace

bool SftpPipeline::send(uint8_t type, const std::string& body) {
  std::string packet;
  put_u32(packet, static_cast<uint32_t>(body.size() + 5));
  packet += static_cast<char>(type);
  put_u32(packet, ++id_);
  packet += body;
  StallWatch::Call call(watch_);
  for (size_t sent = 0; sent < packet.size();) {
    int n = ssh_channel_write(sftp_->channel, packet.data() + sent,
                              static_cast<uint32_t>(packet.size() - sent));
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool SftpPipeline::open_new(std::string_view path, uint32_t mode) {
  std::string body;
  put_string(body, path);
  put_u32(body, SSH_FXF_WRITE | SSH_FXF_CREAT | SSH_FXF_EXCL);
  put_u32(body, SSH_FILEXFER_ATTR_PERMISSIONS);
  put_u32(body, mode);
  return send(SSH_FXP_OPEN, body);
}

bool SftpPipeline::write(std::string_view handle, uint64_t offset, std::string_view bytes) {
  std::string body;
  put_string(body, handle);
  put_u64(body, offset);
  put_string(body, bytes);
  return send(SSH_FXP_WRITE, body);
}

bool SftpPipeline::close(std::string_view handle) {
  return send(SSH_FXP_CLOSE, string_body(handle));
}

bool SftpPipeline::set_times(std::string_view path, int64_t modified) {
  std::string body;
  put_string(body, path);
  put_u32(body, SSH_FILEXFER_ATTR_ACMODTIME);
  put_u32(body, static_cast<uint32_t>(modified));
  put_u32(body, static_cast<uint32_t>(modified));
  return send(SSH_FXP_SETSTAT, body);
}

bool SftpPipeline::rename(std::string_view from, std::string_view to) {
  std::string body;
  put_string(body, from);
  put_string(body, to);
  return send(SSH_FXP_RENAME, body);
}

bool SftpPipeline::stat(std::string_view path) {
  return send(SSH_FXP_STAT, string_body(path));
}

bool SftpPipeline::open_folder(std::string_view path) {
  return send(SSH_FXP_OPENDIR, string_body(path));
}

bool SftpPipeline::read_folder(std::string_view handle) {
  return send(SSH_FXP_READDIR, string_body(handle));
}

bool SftpPipeline::read_exactly(char* into, size_t size) {
  for (size_t got = 0; got < size;) {
    int n = ssh_channel_read(sftp_->channel, into + got, static_cast<uint32_t>(size - got), 0);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// One limit for the whole answer, however slowly its bytes come.
SftpPipeline::Answer SftpPipeline::next() {
  StallWatch::Call call(watch_);
  Answer answer;
  char length_bytes[4];
  if (!read_exactly(length_bytes, 4)) return answer;
  answer.came = true;
  uint32_t length = Reader(std::string_view(length_bytes, 4)).u32();
  if (length < 5 || length > kLargestAnswer) return answer;
  std::string packet(length, '\0');
  if (!read_exactly(packet.data(), length)) return answer;
  Reader reader(packet);
  uint8_t type = reader.u8();
  reader.u32();  // the request's id: the answers come in the order of the requests
  if (type == SSH_FXP_STATUS) {
    answer.status = reader.u32();
    // A status cut short before its code is no answer: the zeros read past its end are no success.
    if (reader.broken()) return answer;
    answer.text = std::string(reader.string());
    answer.kind = Answer::kStatus;
    // A server of version 3 may leave out the message of a success.
    if (reader.broken() && answer.status == 0) answer.text.clear();
    if (reader.broken() && answer.status != 0) answer.kind = Answer::kLost;
    return answer;
  }
  if (type == SSH_FXP_HANDLE) {
    answer.text = std::string(reader.string());
    answer.kind = reader.broken() ? Answer::kLost : Answer::kHandle;
    return answer;
  }
  if (type == SSH_FXP_ATTRS) {
    answer.entry = attributes(reader);
    answer.kind = reader.broken() ? Answer::kLost : Answer::kAttributes;
    return answer;
  }
  if (type != SSH_FXP_NAME) return answer;
  // Each entry takes at least 9 bytes (two empty names and no attributes): a count beyond what
  // the packet can hold is a broken answer, not a reason to reserve memory.
  uint32_t count = reader.u32();
  if (count > length / 9) return answer;
  answer.names.reserve(count);
  for (uint32_t i = 0; i < count && !reader.broken(); ++i) {
    std::string name(reader.string());
    reader.string();  // the long name, as ls -l would show it
    RemoteEntry entry = attributes(reader);
    entry.name = std::move(name);
    answer.names.push_back(std::move(entry));
  }
  answer.kind = reader.broken() ? Answer::kLost : Answer::kNames;
  return answer;
}
