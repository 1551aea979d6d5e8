#ifndef PELKOR_TESTING_SFTP_SERVER_H_
#define PELKOR_TESTING_SFTP_SERVER_H_

#include <memory>
#include <string>

#include "testing/server_process.h"

// OpenSSH's sshd on 127.0.0.1 with a port of its own, a host key made for the test and a
// Joomla site with BookLibrary in a folder of the test (`site_root()`, its covers folder not yet
// made). The client's home (`client_home()`) holds the key that the server takes from the user
// the tests run as; known_hosts is empty until trust_host_key(). The server runs as that user
// too: root in CI.
struct SftpServerOptions {
  bool password_user = false;  // kTestUser with kTestPassword (needs a mount namespace)
  bool read_only = false;      // the SFTP server refuses every change
  // The SFTP requests the server refuses as not permitted, as sftp-server's -P names them
  // ("setstat,fsetstat").
  std::string denied_requests{};
  // An answer the server spoils, as testing/sftp_spoiler_main.cc names them; the server is then
  // OpenSSH's sftp-server behind that program.
  std::string spoiled_answer{};
  size_t covers_disk = 0;      // bytes of a small file system lying over the covers folder
  // A server too old for anything better than ssh-rsa signed with SHA-1 (OpenSSH 10 can no longer
  // make the older ssh-dss at all).
  bool only_sha1_rsa_host_key = false;
  // An ECDSA host key instead of the usual ed25519 one.
  bool ecdsa_host_key = false;
  // A server that takes neither keys nor passwords from anyone.
  bool no_login_methods = false;
  // A server that takes keys only, no password.
  bool key_only = false;
};

class SftpServer {
 public:
  // Why sshd cannot run here with these options, or the empty text.
  static std::string refusal(const SftpServerOptions& options);

  SftpServer(const std::string& folder, const SftpServerOptions& options = {});
  ~SftpServer();

  int port() const { return port_; }
  std::string site_root() const { return folder_ + "/www"; }
  std::string covers() const { return site_root() + "/components/com_booklibrary/covers"; }
  std::string client_home() const { return folder_ + "/home"; }
  std::string known_hosts() const { return client_home() + "/.ssh/known_hosts"; }
  // The user the tests run as, whom the server lets in with the client's key: root in CI.
  static std::string key_user();
  // "sftp://USER@127.0.0.1:PORT/.../www", with key_user() unless another is given.
  std::string address(const std::string& user = key_user()) const;
  // The host key's fingerprint as OpenSSH shows it: "SHA256:...".
  std::string host_key_fingerprint() const;

  // Writes the server's key into known_hosts for its name and port (or `port`, that of a proxy
  // in front of it), after `marker` ("@revoked", "@cert-authority") when one is given.
  void trust_host_key(const std::string& marker = "", int port = 0) const;
  // Writes another key than the server's for its name into known_hosts.
  void trust_another_key() const;
  void remove_client_key() const;

  void kill_sessions() { process_->kill_sessions(); }
  void pause_sessions() { process_->pause_sessions(); }
  std::string log() const { return process_->log(); }

 private:
  std::string folder_;
  int port_ = 0;
  std::unique_ptr<ServerProcess> process_;
};

#endif  // PELKOR_TESTING_SFTP_SERVER_H_
