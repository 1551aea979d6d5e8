#ifndef PELKOR_TESTING_FTPS_SERVER_H_
#define PELKOR_TESTING_FTPS_SERVER_H_

#include <memory>
#include <string>

#include "testing/server_process.h"
#include "upload/site_connection.h"

// vsftpd on 127.0.0.1 with a port of its own, explicit TLS with a certificate made for the test
// (for 127.0.0.1, its own authority: `ca_file()`), and the user kTestUser shut into a home that
// holds a Joomla site with BookLibrary in public_html, as shared hosting does. It needs a mount
// namespace for its user.
struct FtpsServerOptions {
  bool tls = true;          // false: plain FTP only
  bool read_only = false;   // every change is refused
  size_t covers_disk = 0;   // bytes of a small file system lying over the covers folder
  std::string umask = "022";  // of the files and folders the server makes
  bool expired_certificate = false;  // valid for a day of 2020 only
  int max_per_ip = 0;  // connections from one address at once; 0 for no limit
  // Trusted all the same (`ca_file()`), but made for another host than 127.0.0.1.
  bool certificate_for_another_host = false;
};

class FtpsServer {
 public:
  // Why vsftpd cannot run here, or the empty text.
  static std::string refusal();

  FtpsServer(const std::string& folder, const FtpsServerOptions& options = {});
  ~FtpsServer();

  int port() const { return port_; }
  std::string home() const { return folder_ + "/ftp"; }
  std::string site_root() const { return home() + "/public_html"; }
  std::string covers() const { return site_root() + "/components/com_booklibrary/covers"; }
  std::string ca_file() const { return folder_ + "/server.crt"; }
  // "ftps://konyvtaros@127.0.0.1:PORT/public_html" (or ftp:// without TLS).
  std::string address() const;
  // What a client of the test gives to log in as kTestUser and trust the certificate, with
  // `home` for its own folder and limits short enough for a test.
  ConnectOptions client_options(const std::string& home) const;

  void kill_sessions() { process_->kill_sessions(); }
  void pause_sessions() { process_->pause_sessions(); }
  // The server's output and its protocol log.
  std::string log() const;

 private:
  void make_expired_certificate();

  std::string folder_;
  bool tls_;
  int port_ = 0;
  std::unique_ptr<ServerProcess> process_;
};

#endif  // PELKOR_TESTING_FTPS_SERVER_H_
