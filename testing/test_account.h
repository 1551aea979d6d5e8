#ifndef PELKOR_TESTING_TEST_ACCOUNT_H_
#define PELKOR_TESTING_TEST_ACCOUNT_H_

#include <string>

// A user with a password for the servers the tests start: copies of /etc/passwd and /etc/shadow
// with one line more each, which the server sees in place of the system's files in a mount
// namespace of its own (server_process.h). The user is another name of root, so that the server
// needs no files of another owner; the machine's own files stay as they are.
inline constexpr char kTestUser[] = "konyvtaros";
inline constexpr char kTestPassword[] = "Nyolc betű, 7 jel & szóköz";

struct TestAccount {
  std::string passwd_file;
  std::string shadow_file;
};

// Writes the two files into `folder`; `home` is the user's home folder.
TestAccount write_test_account(const std::string& folder, const std::string& home);

#endif  // PELKOR_TESTING_TEST_ACCOUNT_H_
