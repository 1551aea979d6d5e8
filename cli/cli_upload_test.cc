// --upload end to end: the built program against OpenSSH's sshd started by the test on 127.0.0.1,
// its client reading nothing of the real user (testing/upload_test_support.h).
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "testing/cli_test_support.h"
#include "testing/sftp_server.h"
#include "testing/terminal_program.h"
#include "testing/test_account.h"
#include "testing/upload_test_support.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> folder_contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = read_text_file(entry.path().string());
  }
  return contents;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class CliUploadTest : public CliTest {
 protected:
  void start(const SftpServerOptions& options = {}) {
    std::string refusal = SftpServer::refusal(options);
    if (!refusal.empty()) GTEST_SKIP() << "sshd cannot run here: " << refusal;
    server_ = std::make_unique<SftpServer>(file("server"), options);
    cover("Az ajtó - Szabó Magda.jpg", "ajtó képe");
    cover("Abigél (borító).png", "abigél képe");
    cover("Tüskevár.JPG", "tüskevár képe");
    write_document({book_table("Szabó Magda", "Az ajtó", "Emerenc. ISBN: 9789631427257"),
                    book_table("Szabó Magda", "Abigél", "Vitay Georgina. ISBN: 9789631427264"),
                    book_table("Fekete István", "Tüskevár", "Nyár. ISBN: 9789631195354")});
  }

  ProgramResult upload(std::vector<std::string> args) {
    std::vector<std::string> all = {"--upload", server_->address()};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"konyvek.docx", "képek"});
    return run_program(cli_path(), all, file(""),
                       client_environment(server_->client_home(), file("config")));
  }

  std::string plan_start() const {
    return "Cél: " + server_->address() + "/components/com_booklibrary/covers/\n";
  }

  std::unique_ptr<SftpServer> server_;
};

TEST_F(CliUploadTest, SendsWhatCoversToCopiesOnceAndAsksBeforeANewKeyOrAReplacement) {
  start();
  if (IsSkipped()) return;
  ProgramResult unknown = upload({});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_NE(unknown.err.find(server_->host_key_fingerprint()), std::string::npos) << unknown.err;
  EXPECT_NE(unknown.err.find("futtasd újra a --accept-new-host-key kapcsolóval"), std::string::npos)
      << unknown.err;
  EXPECT_FALSE(fs::exists(server_->covers()));
  EXPECT_FALSE(fs::exists(server_->known_hosts()));

  ProgramResult first = upload({"--accept-new-host-key", "--covers-to", "másolat"});
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.out, "Sikeresen generálva: import.xml\n3 könyv feldolgozva.\n"
                       "3 borítókép átmásolva ide: másolat\n"
                       "A szerver gépkulcsa (" + server_->host_key_fingerprint() +
                       ") elfogadva, és bekerült ide: " + server_->known_hosts() + "\n" +
                       plan_start() +
                       "A covers mappa még nincs meg a szerveren; a feltöltés létrehozza.\n"
                       "3 borítókép: 3 feltöltendő, 0 már fent van, 0 eltér a szerveren lévőtől.\n"
                       "Feltöltve: 3, már fent volt: 0, lecserélve: 0, sikertelen: 0.\n");
  EXPECT_EQ(folder_contents(server_->covers()), folder_contents(file("másolat")));

  ProgramResult second = upload({"-o", "masik.xml"});
  EXPECT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(second.out,
            "Sikeresen generálva: masik.xml\n3 könyv feldolgozva.\n" + plan_start() +
                "3 borítókép: 0 feltöltendő, 3 már fent van, 0 eltér a szerveren lévőtől.\n"
                "Nem kellett semmit feltölteni: mind a(z) 3 borítókép fent van már.\n");

  cover("Abigél (borító).png", "új abigél");
  ProgramResult kept = upload({"--check"});
  EXPECT_EQ(kept.exit_code, 1);
  EXPECT_NE(kept.out.find("\nEltér: 'Abigel borito.png': a szerveren 13 bájt, "), std::string::npos)
      << kept.out;
  EXPECT_NE(kept.err.find("--replace-changed"), std::string::npos) << kept.err;
  EXPECT_EQ(read_text_file(server_->covers() + "/Abigel borito.png"), "abigél képe");
  ProgramResult replaced = upload({"--check", "--replace-changed"});
  EXPECT_EQ(replaced.exit_code, 0) << replaced.err;
  EXPECT_NE(replaced.out.find("Feltöltve: 0, már fent volt: 2, lecserélve: 1, sikertelen: 0."),
            std::string::npos)
      << replaced.out;
  EXPECT_EQ(read_text_file(server_->covers() + "/Abigel borito.png"), "új abigél");
  EXPECT_FALSE(fs::exists(file("import.xml.tmp")));
}

TEST_F(CliUploadTest, APasswordComesFromAFileOfTheOwnerOnlyAndNeverShows) {
  start({.password_user = true});
  if (IsSkipped()) return;
  server_->trust_host_key();
  server_->remove_client_key();
  auto with_password_file = [&](const std::string& password, fs::perms permissions) {
    std::string path = file("jelszo");
    write_file(path, password + "\n");
    fs::permissions(path, permissions);
    return run_program(cli_path(),
                       {"--check", "--upload", server_->address(kTestUser), "--password-file",
                        path, "konyvek.docx", "képek"},
                       file(""), client_environment(server_->client_home(), file("config")));
  };
  ProgramResult readable = with_password_file(kTestPassword, fs::perms::owner_read |
                                                                 fs::perms::owner_write |
                                                                 fs::perms::group_read);
  EXPECT_EQ(readable.exit_code, 1);
  EXPECT_NE(readable.err.find("A jelszófájlt csak a tulajdonosa olvashatja"), std::string::npos)
      << readable.err;

  ProgramResult wrong = with_password_file("Rossz-Jelszó-42", fs::perms::owner_read);
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_NE(wrong.err.find("nem engedett be 'konyvtaros' felhasználóként"), std::string::npos)
      << wrong.err;
  EXPECT_EQ((wrong.out + wrong.err).find("Rossz-Jelszó"), std::string::npos);

  ProgramResult right = with_password_file(kTestPassword, fs::perms::owner_read);
  EXPECT_EQ(right.exit_code, 0) << right.err;
  EXPECT_EQ((right.out + right.err).find(kTestPassword), std::string::npos);
  EXPECT_EQ(folder_contents(server_->covers()).size(), 3u);
  EXPECT_FALSE(fs::exists(file("import.xml")));
}

// On a terminal the password is asked without echo, and each file gets its line.
TEST_F(CliUploadTest, OnATerminalThePasswordIsAskedUnseenAndEachFileHasItsLine) {
  start({.password_user = true});
  if (IsSkipped()) return;
  server_->trust_host_key();
  server_->remove_client_key();
  std::string prompt = "Jelszó (konyvtaros@127.0.0.1:" + std::to_string(server_->port()) + "): ";
  TerminalResult r = run_on_terminal(
      cli_path(), {"--check", "--upload", server_->address(kTestUser), "nincs.docx", "képek"},
      file(""), client_environment(server_->client_home(), file("config")), prompt, "");
  // A missing document ends the run before any password is asked.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.screen.find("Jelszó"), std::string::npos) << r.screen;

  // Pictures of several writes each, so that a file's progress is told more than once.
  cover("Az ajtó - Szabó Magda.jpg", picture_bytes(1'000'000, 1));
  cover("Abigél (borító).png", picture_bytes(1'000'000, 2));
  cover("Tüskevár.JPG", picture_bytes(1'000'000, 3));
  r = run_on_terminal(cli_path(),
                      {"--check", "--upload", server_->address(kTestUser), "konyvek.docx", "képek"},
                      file(""), client_environment(server_->client_home(), file("config")), prompt,
                      kTestPassword);
  EXPECT_EQ(r.exit_code, 0) << r.screen;
  EXPECT_NE(r.screen.find(prompt + "\r\n"), std::string::npos) << r.screen;
  EXPECT_EQ(r.screen.find(kTestPassword), std::string::npos) << "the password was echoed";
  for (const char* line : {"\r[1/3] Az ajto - Szabo Magda.jpg 100%\r\n",
                           "\r[2/3] Abigel borito.png 100%\r\n", "\r[3/3] Tuskevar.JPG 100%\r\n"}) {
    EXPECT_NE(r.screen.find(line), std::string::npos) << line << "\n" << r.screen;
  }
  // A line for each file, once: the run's line alone is rewritten in place.
  EXPECT_EQ(occurrences(r.screen, "\r["), 3u) << r.screen;
  EXPECT_NE(r.screen.find("Feltöltve: 3, már fent volt: 0, lecserélve: 0, sikertelen: 0."),
            std::string::npos);
}

// --connections is the most connections opened, the default as many as the files can use: sshd
// tells each one it took. Pictures of a megabyte keep the first connection busy meanwhile.
TEST_F(CliUploadTest, ConnectionsIsTheMostConnectionsOpened) {
  start();
  if (IsSkipped()) return;
  server_->trust_host_key();
  cover("Az ajtó - Szabó Magda.jpg", picture_bytes(1'000'000, 1));
  cover("Abigél (borító).png", picture_bytes(1'000'000, 2));
  cover("Tüskevár.JPG", picture_bytes(1'000'000, 3));
  auto connections = [&] { return occurrences(server_->log(), "Connection from "); };
  struct Case {
    std::vector<std::string> args;
    size_t connections;
  };
  const Case cases[] = {{{}, 3}, {{"--connections", "1"}, 1}, {{"--connections=2"}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    fs::remove_all(server_->covers());
    size_t before = connections();
    ProgramResult r = upload(c.args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // sshd may log a connection after the client is gone (OpenSSH 10 logs it from the session
    // process it starts for it): wait for the lines, then a moment for any too many.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (connections() - before < c.connections && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(connections() - before, c.connections) << server_->log();
    EXPECT_EQ(folder_contents(server_->covers()).size(), 3u);
  }
}

TEST_F(CliUploadTest, CommandLinesThatCannotUploadAreRefusedBeforeAnythingIsRead) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"plain FTP", {"--upload", "ftp://anna@127.0.0.1/x", "k.docx", "képek"},
       "pelkor-xml-cli: a titkosítatlan ftp:// cím csak az --allow-plain-ftp kapcsolóval "
       "adható meg"},
      {"no path", {"--upload", "sftp://anna@127.0.0.1", "k.docx", "képek"},
       "pelkor-xml-cli: A webhely címéből hiányzik a webhely gyökérmappája"},
      {"password in the address", {"--upload=sftp://anna:titok@127.0.0.1/x", "k.docx", "képek"},
       "pelkor-xml-cli: A webhely címe nem tartalmazhat jelszót"},
      {"replace without upload", {"--replace-changed", "k.docx", "képek"},
       "pelkor-xml-cli: a(z) --replace-changed csak a --upload mellett adható meg."},
      {"password file without upload", {"--password-file", "j", "k.docx", "képek"},
       "pelkor-xml-cli: a(z) --password-file csak a --upload mellett adható meg."},
      {"tables", {"--tables", "--upload", "sftp://a@h/x", "k.docx"},
       "pelkor-xml-cli: a --tables mellett nem adható meg más kapcsoló."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramResult r = run(c.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
    EXPECT_EQ(r.err.find("titok"), std::string::npos);
  }
}

}  // namespace
