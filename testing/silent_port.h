#ifndef PELKOR_TESTING_SILENT_PORT_H_
#define PELKOR_TESTING_SILENT_PORT_H_

#include <vector>

// A port on 127.0.0.1 where a connection is never made, as behind a firewall that drops what
// comes: the socket listens with a queue that the test's own connections fill, so that the
// kernel leaves every further attempt unanswered. It ends with the test.
class SilentPort {
 public:
  SilentPort();
  ~SilentPort();
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;

  int port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

#endif  // PELKOR_TESTING_SILENT_PORT_H_
