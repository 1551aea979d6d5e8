/*
 * Prepares a folder with keys, a site and a client's home, and runs OpenSSH's sshd over it.
 * refusal() tells beforehand whether the options can be met on this machine; the constructor then
 * makes the keys, writes sshd_config and hands the start to ServerProcess, with a new port when a
 * start fails. The methods for known_hosts and the fingerprint read the host key files the
 * constructor left in the folder, so they agree with what the server presents.
 */
#include "testing/sftp_server.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "testing/test_account.h"
#include "testing/test_paths.h"

namespace {

const char kSshd[] = "/usr/sbin/sshd";
const char kKeygen[] = "/usr/bin/ssh-keygen";
// What the spoiled answers come from (openssh-server depends on openssh-sftp-server).
const char kSftpServer[] = "/usr/lib/openssh/sftp-server";

// ssh-keygen writes the private key to `path` and the public one to `path` + ".pub", where
// public_key() reads it. The folder must exist already.
void make_key(const std::string& path, const std::string& type = "ed25519") {
  run_helper({kKeygen, "-q", "-t", type, "-N", "", "-C", "pelkor-teszt", "-f", path});
}

// "ssh-ed25519 AAAA..." without the comment.
std::string public_key(const std::string& path) {
  std::string text = read_file(path + ".pub");
  // In "ssh-ed25519 AAAA me" the spaces are at 11 and 16, so the first 16 characters stay. Without
  // a second space the search gives npos and the whole text is kept.
  size_t second_space = text.find(' ', text.find(' ') + 1);
  return text.substr(0, second_space);
}

// The SFTP server sshd starts for a session.
std::string subsystem(const SftpServerOptions& options) {
  // A spoiled answer takes precedence: read_only and denied_requests have no effect with it.
  // Otherwise read_only with "setstat" denied gives "internal-sftp -R -P setstat".
  if (!options.spoiled_answer.empty()) {
    return sftp_spoiler_path() + " " + options.spoiled_answer + " " + kSftpServer;
  }
  std::string command = "internal-sftp";
  if (options.read_only) command += " -R";
  if (!options.denied_requests.empty()) command += " -P " + options.denied_requests;
  return command;
}

}  // namespace

// Whether this sshd knows PerSourcePenalties (older ones refuse to start with it), asked once.
static bool takes_penalty_option(const std::string& config) {
  // The first caller's config settles the answer for the whole run, which works because it depends
  // on the sshd program and not on the test's options. With -t sshd only checks the file and its
  // keys and exits, so the host key must exist before this is called.
  static const bool takes = [&] {
    std::string trial = config + ".penalties";
    write_file(trial, read_file(config) + "PerSourcePenalties no\n");
    bool known = run_program(kSshd, {"-t", "-f", trial}).exit_code == 0;
    std::filesystem::remove(trial);
    return known;
  }();
  return takes;
}

std::string SftpServer::refusal(const SftpServerOptions& options) {
  if (find_program({kSshd}).empty() || find_program({kKeygen}).empty()) {
    return "OpenSSH's sshd or ssh-keygen is missing (scripts/packages.sh lists openssh-server and "
           "openssh-client)";
  }
  if (!options.spoiled_answer.empty() && find_program({kSftpServer}).empty()) {
    return "OpenSSH's sftp-server is missing (openssh-sftp-server)";
  }
  if (options.password_user || options.covers_disk > 0) {
    // The reason is the first half of a sentence that is completed here, so it must not end in a
    // full stop.
    std::string refusal = mount_namespace_refusal();
    if (!refusal.empty()) return refusal + ", which the password user and the small disk need";
  }
  return "";
}

SftpServer::SftpServer(const std::string& folder, const SftpServerOptions& options)
    : folder_(folder) {
  std::filesystem::create_directories(site_root() + "/components/com_booklibrary");
  std::filesystem::create_directories(client_home() + "/.ssh");
  // sshd's privilege separation needs its empty folder, as the package's service makes it.
  ::mkdir("/run/sshd", 0755);
  // With both options set, the RSA key wins over the ECDSA one.
  make_key(folder_ + "/host_key", options.only_sha1_rsa_host_key ? "rsa"
                                  : options.ecdsa_host_key      ? "ecdsa"
                                                                : "ed25519");
  make_key(client_home() + "/.ssh/id_ed25519");
  write_file(folder_ + "/authorized_keys", public_key(client_home() + "/.ssh/id_ed25519") + "\n");

  ServerLaunch launch;
  launch.log_file = folder_ + "/sshd.log";
  if (options.password_user) {
    TestAccount account = write_test_account(folder_, client_home());
    launch.bind_files = {{account.passwd_file, "/etc/passwd"},
                         {account.shadow_file, "/etc/shadow"}};
  }
  if (options.covers_disk > 0) {
    // The folder has to exist as a mount point before the server's child lays the small file
    // system over it.
    std::filesystem::create_directories(covers());
    launch.small_disks = {{covers(), options.covers_disk}};
  }
  // Three attempts at most, 0 to 2, each with a new port and a config written afresh; the keys
  // stay the same. ServerProcess empties the log at every start, so the error of the last attempt
  // carries only its own log.
  for (int attempt = 0;; ++attempt) {
    port_ = free_local_port();
    // StrictModes is off so that sshd does not turn down authorized_keys over the owner or mode of
    // the test's folders. no_login_methods closes both ways in, key_only just the password.
    write_file(folder_ + "/sshd_config",
               "ListenAddress 127.0.0.1\n"
               "Port " + std::to_string(port_) + "\n"
               "HostKey " + folder_ + "/host_key\n"
               "PidFile none\n"
               "AuthorizedKeysFile " + folder_ + "/authorized_keys\n"
               "StrictModes no\n"
               "UsePAM no\n"
               "PermitRootLogin yes\n"
               "PubkeyAuthentication " + (options.no_login_methods ? "no" : "yes") + "\n" +
               "PasswordAuthentication " +
                   (options.no_login_methods || options.key_only ? "no" : "yes") + "\n" +
               "KbdInteractiveAuthentication no\n"
               "Subsystem sftp " + subsystem(options) + "\n"
               "LogLevel VERBOSE\n" +
               (options.only_sha1_rsa_host_key ? "HostKeyAlgorithms ssh-rsa\n" : ""));
    // OpenSSH 9.8 and later hold back a source whose connections end without a login, or with a
    // failed one, for a few seconds: every test connects from 127.0.0.1, many of them to fail on
    // purpose, so the next connections of a test would be refused at random.
    if (takes_penalty_option(folder_ + "/sshd_config")) {
      write_file(folder_ + "/sshd_config",
                 read_file(folder_ + "/sshd_config") + "PerSourcePenalties no\n");
    }
    // -D keeps sshd in the foreground, so the process that ServerProcess forked is the server
    // itself and not a launcher that exits at once. -e sends its log to standard error, which goes
    // to log_file.
    launch.argv = {kSshd, "-D", "-e", "-f", folder_ + "/sshd_config"};
    launch.port = port_;
    try {
      process_ = std::make_unique<ServerProcess>(launch);
      return;
    } catch (const std::runtime_error&) {
      // Another program may have taken the port in between.
      if (attempt == 2) throw;
    }
  }
}

// Destroying process_ stops sshd; the folder and its files stay.
SftpServer::~SftpServer() = default;

std::string SftpServer::key_user() {
  // A user id without an entry in the user database, as containers may have, gives null.
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr ? entry->pw_name : "root";
}

std::string SftpServer::address(const std::string& user) const {
  return "sftp://" + user + "@127.0.0.1:" + std::to_string(port_) + site_root();
}

std::string SftpServer::host_key_fingerprint() const {
  ProgramResult result =
      run_program(kKeygen, {"-l", "-E", "sha256", "-f", folder_ + "/host_key.pub"});
  // From "256 SHA256:abc host (ED25519)" this takes the 10 characters from position 4 up to the
  // next space, "SHA256:abc".
  size_t start = result.out.find("SHA256:");
  return result.out.substr(start, result.out.find(' ', start) - start);
}

void SftpServer::trust_host_key(const std::string& marker, int port) const {
  write_file(known_hosts(), (marker.empty() ? "" : marker + " ") + "[127.0.0.1]:" +
                                std::to_string(port == 0 ? port_ : port) + " " +
                                public_key(folder_ + "/host_key") + "\n");
}

void SftpServer::trust_another_key() const {
  // A real key, so that the entry can be parsed and differs from the server's only in what it
  // holds.
  make_key(folder_ + "/other_key");
  write_file(known_hosts(), "[127.0.0.1]:" + std::to_string(port_) + " " +
                                public_key(folder_ + "/other_key") + "\n");
}

void SftpServer::remove_client_key() const {
  // The server's authorized_keys still lists the key; only the client loses it. Files that are
  // already gone are no error.
  std::filesystem::remove(client_home() + "/.ssh/id_ed25519");
  std::filesystem::remove(client_home() + "/.ssh/id_ed25519.pub");
}
