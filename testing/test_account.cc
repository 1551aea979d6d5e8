/*
 * Hashes the test password with openssl and writes copies of the system's passwd and shadow files
 * that each end with a line for the test user.
 */
#include "testing/test_account.h"

#include <stdexcept>

#include "testing/run_program.h"
#include "testing/temp_dir.h"

TestAccount write_test_account(const std::string& folder, const std::string& home) {
  ProgramResult hash = run_program("/usr/bin/openssl", {"passwd", "-6", "-salt", "pelkorteszt",
                                                        kTestPassword});
  if (hash.exit_code != 0 || hash.out.empty()) {
    throw std::runtime_error("openssl passwd failed: " + hash.err);
  }
  // The line feed after the hash would otherwise break the shadow line in two.
  std::string crypted = hash.out.substr(0, hash.out.find('\n'));
  TestAccount account{folder + "/passwd", folder + "/shadow"};
  // The x in the password field sends the lookup to the shadow line of the same name.
  write_file(account.passwd_file, read_file("/etc/passwd") + std::string(kTestUser) + ":x:0:0:" +
                                      "Teszt Könyvtáros:" + home + ":/bin/sh\n");
  write_file(account.shadow_file, read_file("/etc/shadow") + std::string(kTestUser) + ":" +
                                      crypted + ":19000:0:99999:7:::\n");
  return account;
}
