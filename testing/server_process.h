#ifndef PELKOR_TESTING_SERVER_PROCESS_H_
#define PELKOR_TESTING_SERVER_PROCESS_H_

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// A server that a test starts on 127.0.0.1 and stops by its own process id, as the test suites of
// curl and OpenSSH do. It may run in a mount namespace of its own, where files of the test stand
// in for system files (a password user in /etc/passwd and /etc/shadow) and a small file system
// lies over a folder; all of it ends with the server, also when the test crashes.
struct ServerLaunch {
  std::vector<std::string> argv;  // argv[0] is the program's full path
  std::string log_file;           // standard output and error
  std::vector<std::pair<std::string, std::string>> bind_files;  // {test file, system file}
  std::vector<std::pair<std::string, size_t>> small_disks;      // {folder, bytes}
  int port = 0;                                                 // waited for until it accepts
};

class ServerProcess {
 public:
  // Starts the server and waits, 10 seconds at most, until its port accepts connections. Throws
  // std::runtime_error with the server's log when it does not.
  explicit ServerProcess(const ServerLaunch& launch);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Ends every process the server started for its connections, as a crash of the server's
  // session or a dropped line would; the server itself keeps listening.
  void kill_sessions();
  // Stops every such process where it is (SIGSTOP), as a server that stopped answering: its
  // connections stay open and nothing moves on them. kill_sessions() and the end of the server
  // still end them.
  void pause_sessions();
  std::string log() const;

 private:
  void stop();

  ServerLaunch launch_;
  pid_t pid_ = -1;
};

// A port on 127.0.0.1 that nothing listens on right now.
int free_local_port();

// Whether this process may start a server in a mount namespace of its own (root with the right
// to mount, as in CI's containers and most sandboxes); the reason when it may not.
std::string mount_namespace_refusal();

// Runs a helper program (ssh-keygen, openssl) with an argument vector and its output discarded;
// throws std::runtime_error when it fails.
void run_helper(const std::vector<std::string>& argv);

// The first of `candidates` that exists and can be run, or the empty text.
std::string find_program(const std::vector<std::string>& candidates);

#endif  // PELKOR_TESTING_SERVER_PROCESS_H_
