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

struct SiteConnection {
  std::unique_ptr<RemoteSite> site;
  // The fingerprint of an SSH key added to known_hosts by this connection, else empty.
  std::string added_host_key;
  std::string known_hosts_file;
};

// Connects and logs in: SFTP with the SSH agent, then the user's key files, then the password;
// FTPS with TLS required for the commands and the data and the certificate verified. Every
// failure is a Failure whose text says, in Hungarian, what happened and what to do.
SiteConnection connect_to_site(const SiteAddress& address, const ConnectOptions& options);

#endif  // PELKOR_UPLOAD_SITE_CONNECTION_H_
