/*
 * Checks the address parser from both sides: addresses it must read, and the start of the
 * Hungarian message for those it must refuse. Accepted addresses are compared field by field, then
 * written back with text() and parsed again, so reading and writing are held to one normal form.
 * The folder functions are tested on parsed addresses. A refusal passes only if a Failure is
 * thrown.
 */
#include "upload/site_address.h"

#include <gtest/gtest.h>

#include "base/failure.h"

namespace {

// One address and the fields expected from it. The written_back text differs from the input
// wherever the input is not in normal form: capitals in the scheme, slashes at the end or doubled,
// escapes, or the covers folder as the path.
struct Case {
  const char* text;
  Protocol protocol;
  const char* user;
  const char* host;
  int port;
  const char* site_root;
  const char* written_back;
};

TEST(SiteAddressTest, ReadsWhatLibrariansWrite) {
  const Case cases[] = {
      {"sftp://konyvtar@tarhely.hu/var/www/html", Protocol::kSftp, "konyvtar", "tarhely.hu", 22,
       "/var/www/html", "sftp://konyvtar@tarhely.hu/var/www/html"},
      {"  SFTP://konyvtar@tarhely.hu:2222/public_html/ \n", Protocol::kSftp, "konyvtar",
       "tarhely.hu", 2222, "/public_html", "sftp://konyvtar@tarhely.hu:2222/public_html"},
      {"ftps://info@pelkor.hu@ftp.pelkor.hu/public_html", Protocol::kFtps, "info@pelkor.hu",
       "ftp.pelkor.hu", 21, "/public_html", "ftps://info%40pelkor.hu@ftp.pelkor.hu/public_html"},
      {"ftps://info%40pelkor.hu@ftp.pelkor.hu:990/", Protocol::kFtps, "info@pelkor.hu",
       "ftp.pelkor.hu", 990, "/", "ftps://info%40pelkor.hu@ftp.pelkor.hu:990/"},
      {"ftp://anna@192.168.1.10/~/www", Protocol::kFtp, "anna", "192.168.1.10", 21, "~/www",
       "ftp://anna@192.168.1.10/~/www"},
      {"sftp://anna@[::1]:2200/~", Protocol::kSftp, "anna", "::1", 2200, "~",
       "sftp://anna@[::1]:2200/~"},
      {"sftp://anna@host//srv//my%20site/", Protocol::kSftp, "anna", "host", 22, "/srv/my site",
       "sftp://anna@host/srv/my site"},
      // The covers folder itself names its site.
      {"sftp://anna@host/var/www/html/components/com_booklibrary/covers/", Protocol::kSftp,
       "anna", "host", 22, "/var/www/html", "sftp://anna@host/var/www/html"},
      {"sftp://anna@host/components/com_booklibrary/covers", Protocol::kSftp, "anna", "host", 22,
       "/", "sftp://anna@host/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SiteAddress address = parse_site_address(c.text);
    EXPECT_EQ(address.protocol, c.protocol);
    EXPECT_EQ(address.user, c.user);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(address.site_root, c.site_root);
    EXPECT_EQ(address.text(), c.written_back);
    // Parsing the written form must change nothing more. The window remembers this text, so a
    // difference here would alter a saved address each time it is loaded. In "/srv/my site" the
    // space is written back unescaped and must still be read as the same root.
    SiteAddress again = parse_site_address(address.text());
    EXPECT_EQ(again.text(), address.text());
    EXPECT_EQ(again.user, address.user);
    EXPECT_EQ(again.site_root, address.site_root);
  }
}

// The joins at the edges: a root of "/" must not give a double slash, and "~" stays unresolved as
// the first part of the path. The address form ends in a slash, the folder form does not.
TEST(SiteAddressTest, TheCoversFolderLiesInTheSiteRoot) {
  EXPECT_EQ(parse_site_address("sftp://a@h/var/www/html").covers_folder(),
            "/var/www/html/components/com_booklibrary/covers");
  EXPECT_EQ(parse_site_address("sftp://a@h/").covers_folder(),
            "/components/com_booklibrary/covers");
  EXPECT_EQ(parse_site_address("sftp://a@h/~").covers_folder(),
            "~/components/com_booklibrary/covers");
  EXPECT_EQ(parse_site_address("ftps://a@h:2121/~/www").covers_address(),
            "ftps://a@h:2121/~/www/components/com_booklibrary/covers/");
}

TEST(SiteAddressTest, RefusesWhatCannotBeASite) {
  // Only the start of each message is compared, so the advice after it can be reworded freely. The
  // port cases sit just outside the range 1 to 65535, and %0A shows that control characters are
  // looked for after decoding too.
  const struct {
    const char* text;
    const char* begins;
  } cases[] = {
      {"", "Add meg a webhely címét"},
      {"   ", "Add meg a webhely címét"},
      {"https://a@h/public_html", "A webhely címe sftp://, ftps:// vagy ftp:// kezdetű legyen"},
      {"tarhely.hu/public_html", "A webhely címe sftp://, ftps:// vagy ftp:// kezdetű legyen"},
      {"sftp://tarhely.hu/public_html", "A webhely címéből hiányzik a felhasználónév"},
      {"sftp://@tarhely.hu/public_html", "A webhely címéből hiányzik a felhasználónév"},
      {"sftp://a@/public_html", "A webhely címéből hiányzik a gép neve"},
      {"sftp://a@h:0/x", "A webhely címében a gép neve után kettősponttal a port állhat"},
      {"sftp://a@h:65536/x", "A webhely címében a gép neve után kettősponttal a port állhat"},
      {"sftp://a@h:/x", "A webhely címében a gép neve után kettősponttal a port állhat"},
      {"sftp://a@h:22x/x", "A webhely címében a gép neve után kettősponttal a port állhat"},
      {"sftp://a@h h/x", "A webhely címében a gép neve csak betűket"},
      {"sftp://a@[::1/x", "A webhely címében az IPv6-cím szögletes zárójele nincs bezárva"},
      {"sftp://a@h", "A webhely címéből hiányzik a webhely gyökérmappája"},
      {"sftp://a@h/x%2", "A webhely címében hibás a %-jeles kódolás"},
      {"sftp://a@h/x%0Ay", "A webhely címe vezérlőkaraktert tartalmaz"},
      {"sftp://a@h/x\ty", "A webhely címe vezérlőkaraktert tartalmaz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_site_address(c.text);
      // Reached only when the parser accepted the address; without it a missing refusal would pass
      // unnoticed.
      ADD_FAILURE() << "taken";
    } catch (const Failure& failure) {
      EXPECT_TRUE(std::string(failure.what()).starts_with(c.begins)) << failure.what();
    }
  }
}

// A password typed into the address is refused without repeating it anywhere.
TEST(SiteAddressTest, APasswordInTheAddressIsRefusedUnrepeated) {
  for (const char* text : {"sftp://anna:Titok-123@h/x", "ftps://anna:Titok-123@h:21/x"}) {
    SCOPED_TRACE(text);
    try {
      parse_site_address(text);
      ADD_FAILURE() << "taken";
    } catch (const Failure& failure) {
      std::string message = failure.what();
      EXPECT_TRUE(message.starts_with("A webhely címe nem tartalmazhat jelszót")) << message;
      // The starting text alone would not show a leak later in the message, so the whole message
      // is searched for the password.
      EXPECT_EQ(message.find("Titok-123"), std::string::npos) << message;
    }
  }
}

}  // namespace
