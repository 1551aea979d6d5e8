/*
 * Runs a vsftpd of a test's own: the constructor fills folder_ with a site, a key and certificate
 * from openssl, account files and a configuration, then starts the server on a free local port.
 * Files come before the process, because the configuration and the mounts name them by path.
 * address() and client_options() describe that same server from the client's side, from the port,
 * certificate path and TLS choice settled during construction.
 */
#include "testing/ftps_server.h"

#include <filesystem>
#include <stdexcept>

#include "testing/temp_dir.h"
#include "testing/test_account.h"

namespace {

const char kVsftpd[] = "/usr/sbin/vsftpd";
const char kOpenssl[] = "/usr/bin/openssl";

}  // namespace

std::string FtpsServer::refusal() {
  if (find_program({kVsftpd}).empty() || find_program({kOpenssl}).empty()) {
    return "vsftpd or openssl is missing (scripts/packages.sh lists them)";
  }
  // The server's accounts are files laid over /etc/passwd and /etc/shadow, which takes a mount
  // namespace.
  std::string refusal = mount_namespace_refusal();
  if (!refusal.empty()) return refusal + ", which the FTP server's password user needs";
  return "";
}

FtpsServer::FtpsServer(const std::string& folder, const FtpsServerOptions& options)
    : folder_(folder), tls_(options.tls) {
  std::filesystem::create_directories(site_root() + "/components/com_booklibrary");
  std::filesystem::create_directories(folder_ + "/empty");
  if (options.expired_certificate) {
    make_expired_certificate();
  } else {
    // An address has to be listed as an IP entry for a client to match it, a host name as a DNS
    // entry: the default gives IP:127.0.0.1.
    std::string name = options.certificate_for_another_host ? "masik.tarhely.example" : "127.0.0.1";
    std::string alternative = options.certificate_for_another_host ? "DNS:" + name : "IP:" + name;
    run_helper({kOpenssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                "/CN=" + name, "-addext", "subjectAltName=" + alternative, "-keyout",
                folder_ + "/server.key", "-out", ca_file()});
  }
  TestAccount account = write_test_account(folder_, home());
  // /etc/ftpusers names users to turn away; an empty one laid over it keeps the machine's own list
  // from refusing the test user.
  write_file(folder_ + "/ftpusers", "");

  ServerLaunch launch;
  launch.log_file = folder_ + "/vsftpd.out";
  launch.bind_files = {{account.passwd_file, "/etc/passwd"},
                       {account.shadow_file, "/etc/shadow"},
                       {folder_ + "/ftpusers", "/etc/ftpusers"}};
  if (options.covers_disk > 0) {
    std::filesystem::create_directories(covers());
    launch.small_disks = {{covers(), options.covers_disk}};
  }
  // The port may be taken between finding it free and vsftpd binding it, so attempts 0, 1 and 2
  // each take a new port and rewrite the configuration; the third failure goes to the caller.
  for (int attempt = 0;; ++attempt) {
    port_ = free_local_port();
    // Uploads get 0666 less the umask, so 022 leaves 0644. allow_writeable_chroot is needed
    // because vsftpd otherwise refuses a login whose root the user can write to.
    std::string config =
        "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\n"
        "listen_port=" + std::to_string(port_) + "\n"
        "background=NO\nanonymous_enable=NO\nlocal_enable=YES\n"
        "write_enable=" + (options.read_only ? "NO" : "YES") + "\n"
        "local_umask=" + options.umask + "\nfile_open_mode=0666\n"
        "chroot_local_user=YES\nallow_writeable_chroot=YES\n"
        "secure_chroot_dir=" + folder_ + "/empty\n"
        "seccomp_sandbox=NO\ndelay_failed_login=0\n"
        "vsftpd_log_file=" + folder_ + "/vsftpd.log\nlog_ftp_protocol=YES\n"
        "dual_log_enable=YES\nxferlog_enable=YES\n"
        "max_per_ip=" + std::to_string(options.max_per_ip) + "\n";
    if (options.tls) {
      config += "ssl_enable=YES\nforce_local_logins_ssl=YES\nforce_local_data_ssl=YES\n"
                "ssl_ciphers=HIGH\n"
                "rsa_cert_file=" + ca_file() + "\nrsa_private_key_file=" + folder_ +
                "/server.key\n";
    }
    write_file(folder_ + "/vsftpd.conf", config);
    launch.argv = {kVsftpd, folder_ + "/vsftpd.conf"};
    launch.port = port_;
    try {
      process_ = std::make_unique<ServerProcess>(launch);
      return;
    } catch (const std::runtime_error&) {
      if (attempt == 2) throw;
    }
  }
}

FtpsServer::~FtpsServer() = default;

// `openssl req` makes no certificate that ended in the past; `openssl ca` takes any dates.
void FtpsServer::make_expired_certificate() {
  std::string ca = folder_ + "/ca";
  std::filesystem::create_directories(ca);
  write_file(ca + "/index.txt", "");
  write_file(ca + "/serial", "01\n");
  write_file(ca + "/ca.cnf",
             "[ca]\ndefault_ca = d\n[d]\ndatabase = " + ca + "/index.txt\nnew_certs_dir = " + ca +
                 "\nserial = " + ca + "/serial\ndefault_md = sha256\npolicy = p\n"
                 "[p]\ncommonName = supplied\n"
                 "[ext]\nsubjectAltName = IP:127.0.0.1\nbasicConstraints = critical,CA:TRUE\n");
  run_helper({kOpenssl, "req", "-new", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
              "-keyout", folder_ + "/server.key", "-out", ca + "/request.csr"});
  // Self-signed with the key of the request and marked CA:TRUE, so the certificate can be its own
  // authority and the dates are what a client has left to refuse.
  run_helper({kOpenssl, "ca", "-batch", "-config", ca + "/ca.cnf", "-selfsign", "-keyfile",
              folder_ + "/server.key", "-in", ca + "/request.csr", "-out", ca_file(),
              "-startdate", "20200101000000Z", "-enddate", "20200102000000Z", "-extensions",
              "ext", "-notext"});
}

std::string FtpsServer::address() const {
  // /public_html is the path inside the chroot; on disk it is site_root().
  return std::string(tls_ ? "ftps" : "ftp") + "://" + kTestUser + "@127.0.0.1:" +
         std::to_string(port_) + "/public_html";
}

ConnectOptions FtpsServer::client_options(const std::string& home) const {
  ConnectOptions o;
  o.password = kTestPassword;
  o.ca_file = ca_file();
  o.home = home;
  o.timeout_seconds = 10;
  return o;
}

std::string FtpsServer::log() const {
  return process_->log() + read_file(folder_ + "/vsftpd.log");
}
