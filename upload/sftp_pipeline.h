#ifndef PELKOR_UPLOAD_SFTP_PIPELINE_H_
#define PELKOR_UPLOAD_SFTP_PIPELINE_H_

#include <libssh/sftp.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "upload/remote_site.h"

class StallWatch;

// SFTP requests sent one after the other without waiting, and their answers read afterwards in
// the order they were sent: one round trip for a file's writes, its close and its time, or for a
// folder's listing, where libssh waits for the answer to each. It speaks on the channel of a
// libssh SFTP session, only while libssh itself has no request under way there: libssh (0.10 and
// 0.11) reads that channel only inside its own calls, one packet at a time, and never sees these
// requests or their answers. Every call is bounded by `watch`.
// A failure to send or read is a broken connection: false or an answer of kLost.
class SftpPipeline {
 public:
  SftpPipeline(sftp_session sftp, StallWatch& watch) : sftp_(sftp), watch_(watch) {}

  bool open_new(std::string_view path, uint32_t mode);
  bool write(std::string_view handle, uint64_t offset, std::string_view bytes);
  bool close(std::string_view handle);
  bool set_times(std::string_view path, int64_t modified);
  bool rename(std::string_view from, std::string_view to);
  bool stat(std::string_view path);
  bool open_folder(std::string_view path);
  bool read_folder(std::string_view handle);

  struct Answer {
    enum Kind { kStatus, kHandle, kAttributes, kNames, kLost } kind = kLost;
    // Whether bytes of an answer came at all: a lost answer that came is a broken server, one that
    // did not a closed or cut connection.
    bool came = false;
    uint32_t status = 0;  // SSH_FX_*, for kStatus
    std::string text;     // the handle, or the server's message
    RemoteEntry entry;    // kAttributes, without a name
    std::vector<RemoteEntry> names;  // kNames: the next part of a folder's entries

    bool ok() const { return kind == kStatus && status == 0; }
  };
  // The answer to the oldest request not answered yet.
  Answer next();

 private:
  bool send(uint8_t type, const std::string& body);
  bool read_exactly(char* into, size_t size);

  sftp_session sftp_;
  StallWatch& watch_;
  uint32_t id_ = 0x70000000;
};

#endif  // PELKOR_UPLOAD_SFTP_PIPELINE_H_
