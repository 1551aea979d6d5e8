#ifndef PELKOR_UPLOAD_SITE_CONNECTION_H_
#define PELKOR_UPLOAD_SITE_CONNECTION_H_

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "base/failure.h"
#include "upload/remote_site.h"
#include "upload/site_address.h"

// How to reach a site, besides its address. The password lives only here and in the libraries'
// memory for the length of a connection: it is never written, logged or put into a message.
struct ConnectOptions {
  std::string password;  // empty when none was given
  // Asked once when the server wants a password and none was given; the empty text gives none.
  std::function<std::string()> ask_password;
  // Plain FTP sends the password readable to anyone on the way; refused unless this is set.
  bool allow_plain_ftp = false;
  // An SSH server whose key known_hosts does not hold yet is refused, unless its key is accepted:
  // any new key, or the one whose fingerprint ("SHA256:...") the user confirmed. An accepted key
  // is added to known_hosts. A changed key is always refused.
  bool accept_new_host_key = false;
  std::string confirmed_host_key;
  // A file of certificates to trust for FTPS besides the system's (a private certificate
  // authority); the server's certificate is verified in every case.
  std::string ca_file;
  // The folder whose .ssh holds known_hosts and the key files; empty for $HOME.
  std::string home;
  // How long a connection may take to be made.
  int timeout_seconds = 30;
  // How long any request, once connected, may wait for its answer, and a transfer for its next
  // byte: a link that stops (Wi-Fi, VPN, NAT) or a server that stops answering ends as a lost
  // connection after this long.
  int stall_seconds = 60;
  // When it turns true, the connection is cut at once, whatever waits on it; may be null.
  const std::atomic<bool>* cancel = nullptr;
  // How many covers go at once, each over a connection of its own. A shared host may limit the
  // connections of a user (lftp and FileZilla open 4); a server that refuses one more is no
  // failure, the upload goes on over those it has.
  int connections = kDefaultConnections;
  static constexpr int kDefaultConnections = 4;
  static constexpr int kMostConnections = 16;
  // Where set, the SSH server must show the key of this fingerprint, and known_hosts is not read:
  // a further connection of a run whose first connection checked the key.
  std::string required_host_key;
};

// An SSH server's key that known_hosts does not hold: the connection was refused before anything
// was sent. The message shows the fingerprint for the user to compare.
class UnknownHostKey : public Failure {
 public:
  UnknownHostKey(const std::string& message, const std::string& fingerprint)
      : Failure(message), fingerprint_(fingerprint) {}
  const std::string& fingerprint() const { return fingerprint_; }

 private:
  std::string fingerprint_;
};

// A certificate that could not be verified: the command line adds how to name a private
// certificate authority.
class UnverifiedCertificate : public Failure {
 public:
  using Failure::Failure;
};

// A further connection of a run whose SSH server showed another key than on the first: someone
// may stand between, and the connection was refused.
class OtherHostKey : public Failure {
 public:
  using Failure::Failure;
};

// Opens one more connection to the site, logged in as the first was: the same server key (any
// other is refused with OtherHostKey), the password given or asked for the first, nothing asked
// again. `cancel` (may be null) cuts it while it is being made.
using FurtherConnection = std::function<std::unique_ptr<RemoteSite>(const std::atomic<bool>* cancel)>;

struct SiteConnection {
  std::unique_ptr<RemoteSite> site;
  // The fingerprint of an SSH key added to known_hosts by this connection, else empty.
  std::string added_host_key;
  std::string known_hosts_file;
  // How many connections an upload may use, this one included, and how to open the others;
  // empty where there are none to open. It holds the password until it is let go.
  int connections = 1;
  FurtherConnection another;
};

// The `another` of a connection made with `options`, opening each with `connect`: it keeps a
// copy of the options, whose password is wiped when the last copy of the function goes.
FurtherConnection further_connections(
    const SiteAddress& address, ConnectOptions options,
    std::function<std::unique_ptr<RemoteSite>(const SiteAddress&, const ConnectOptions&)> connect);

// Connects and logs in: SFTP with the SSH agent, then the user's key files, then the password;
// FTPS with TLS required for the commands and the data and the certificate verified. Every
// failure is a Failure whose text says, in Hungarian, what happened and what to do.
SiteConnection connect_to_site(const SiteAddress& address, const ConnectOptions& options);

#endif  // PELKOR_UPLOAD_SITE_CONNECTION_H_
