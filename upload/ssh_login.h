#ifndef PELKOR_UPLOAD_SSH_LOGIN_H_
#define PELKOR_UPLOAD_SSH_LOGIN_H_

#include <libssh/libssh.h>

#include <functional>
#include <string>

#include "upload/site_connection.h"

class StallWatch;

// An SSH session to the site's server, its key checked against known_hosts and the user logged
// in, for the SFTP channel on top of it. Only upload/ sees libssh.
class SshLogin {
 public:
  // `watch` bounds every call on the session, from connecting on, and outlives the login.
  SshLogin(const SiteAddress& address, const ConnectOptions& options, StallWatch& watch);
  ~SshLogin();
  SshLogin(const SshLogin&) = delete;
  SshLogin& operator=(const SshLogin&) = delete;

  ssh_session session() { return session_; }
  const std::string& added_host_key() const { return added_host_key_; }
  const std::string& known_hosts_file() const { return known_hosts_; }
  // The fingerprint of the key the server showed.
  const std::string& host_key() const { return host_key_; }
  // The password that let the user in, given or asked; empty after a login by key.
  const std::string& password() const { return password_; }
  // Throws the text of a connection that `watch` cut, when it did.
  void fail_if_cut() const;

 private:
  void check_host_key(const ConnectOptions& options);
  void refuse_revoked_key(ssh_key key) const;
  void log_in(const ConnectOptions& options);
  bool log_in_with_password(const std::string& password, int methods);
  int log_in_with_keys();
  int log_in_with_key_file(const std::string& private_key);
  // The result of a login step (ssh_userauth_*), waited for.
  int awaited(const std::function<int()>& step);
  [[noreturn]] void fail_connection_lost();
  void end_session();

  const SiteAddress& address_;
  StallWatch& watch_;
  ssh_session session_ = nullptr;
  int goodbye_fd_ = -1;
  std::string known_hosts_;
  std::string ssh_folder_;
  std::string added_host_key_;
  std::string host_key_;
  std::string password_;
};

// The key's fingerprint as OpenSSH shows it: "SHA256:" and the unpadded base64 of its hash.
std::string ssh_key_fingerprint(ssh_key key);

#endif  // PELKOR_UPLOAD_SSH_LOGIN_H_
