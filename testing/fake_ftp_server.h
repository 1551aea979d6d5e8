#ifndef PELKOR_TESTING_FAKE_FTP_SERVER_H_
#define PELKOR_TESTING_FAKE_FTP_SERVER_H_

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "upload/site_connection.h"

// A plain FTP server of the test's own on 127.0.0.1, for what real servers cannot be made to do
// on cue: answer a rename with success and leave the file as it was, list without end, list
// names that are paths, know no SIZE, refuse to set times. Its files live in memory, under
// /www (a Joomla site with BookLibrary); it serves one client at a time on a thread of the test,
// every wait bounded, and ends with the test.
struct FakeFtpBehaviour {
  bool rename_does_nothing = false;
  bool endless_listing = false;
  std::vector<std::string> extra_listing_lines;  // raw lines after the real entries
  bool knows_size = true;
  bool sets_times = false;  // MFMT, and MDTM with a time
  // Commands ("STOR", "RNTO", "LIST"...) answered with the reply given instead of being done; an
  // empty reply cuts the connection without an answer.
  std::map<std::string, std::string> refusals;
};

class FakeFtpServer {
 public:
  explicit FakeFtpServer(const FakeFtpBehaviour& behaviour);
  ~FakeFtpServer();
  FakeFtpServer(const FakeFtpServer&) = delete;
  FakeFtpServer& operator=(const FakeFtpServer&) = delete;

  // "ftp://anna@127.0.0.1:PORT/www".
  std::string address() const;
  std::string covers() const { return "/www/components/com_booklibrary/covers"; }
  // What a client of the test logs in with over plain FTP, with `home` for its own folder and
  // limits short enough for a test.
  ConnectOptions client_options(const std::string& home) const;
  // A file, and the folders it lies in.
  void add_file(const std::string& path, const std::string& content);
  // The files by their absolute paths.
  std::map<std::string, std::string> files() const;
  // The commands as they came, PASS's argument left out.
  std::vector<std::string> commands() const;

 private:
  void serve();
  void converse(int control);
  void answer(int control, const std::string& line, std::string& cwd, std::string& rename_from,
              int& passive);
  bool send_data(int passive, const std::string& bytes, bool endless);
  bool receive_data(int passive, std::string& bytes);
  std::string resolve(const std::string& cwd, const std::string& path) const;
  std::string listing(const std::string& folder) const;

  FakeFtpBehaviour behaviour_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::set<std::string> folders_ = {"/", "/www", "/www/components",
                                    "/www/components/com_booklibrary"};
  std::vector<std::string> commands_;
  std::thread thread_;
};

#endif  // PELKOR_TESTING_FAKE_FTP_SERVER_H_
