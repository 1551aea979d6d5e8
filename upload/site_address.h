#ifndef PELKOR_UPLOAD_SITE_ADDRESS_H_
#define PELKOR_UPLOAD_SITE_ADDRESS_H_

#include <string>
#include <string_view>

// Where a Joomla site lives on its server, as the user writes it:
//   sftp://user@host[:port]/path   SSH's file transfer
//   ftps://user@host[:port]/path   FTP with explicit TLS on the FTP port
//   ftp://user@host[:port]/path    plain FTP, which sends the password in the clear
// The path is the site's root folder: absolute ("/var/www/html", "/public_html") or below the
// login folder ("/~/www", "/~"). The covers go into its components/com_booklibrary/covers.

enum class Protocol { kSftp, kFtps, kFtp };

struct SiteAddress {
  Protocol protocol = Protocol::kSftp;
  std::string user;
  std::string host;  // a name or an address; an IPv6 address without its brackets
  int port = 22;
  // "/" and "/a/b" are absolute; "~" and "~/a/b" lie below the login folder. No slash at the end
  // except for "/" itself.
  std::string site_root;

  // The address written back, with no password in it (it never holds one) and the port only when
  // it is not the protocol's own: what the window remembers, and what messages name.
  std::string text() const;
  // The site root joined with components/com_booklibrary/covers.
  std::string covers_folder() const;
  // The address of the covers folder, for messages: text() with the covers folder as its path.
  std::string covers_address() const;
  // "host" or "host:port" when the port is not the protocol's own; "[::1]:2222" for IPv6.
  std::string host_and_port() const;
};

// The protocol's own port: 22 for SFTP, 21 for FTP and FTPS.
int default_port(Protocol protocol);

// The site's covers folder below its root, and the Joomla folder that must hold it.
inline constexpr std::string_view kComponentFolder = "components/com_booklibrary";
inline constexpr std::string_view kCoversFolder = "components/com_booklibrary/covers";

// Reads an address. White space around it is dropped; %XX escapes in the user name and the path
// are decoded. A path that already ends in the covers folder is taken as its site root. Fails with
// a Hungarian text for anything else: an unknown scheme, no user or host, a password in the
// address (whose text the message then does not repeat), a bad port, a missing path, control
// characters.
SiteAddress parse_site_address(std::string_view text);

#endif  // PELKOR_UPLOAD_SITE_ADDRESS_H_
