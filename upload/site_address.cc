/*
 * Turns the site address a user types into a SiteAddress and writes it back as text.
 * parse_site_address() splits the raw text into scheme, user, host and path first and decodes
 * percent codes only within the user and the path, so an encoded "/" or "@" cannot move the
 * borders. Input it cannot accept ends in a Failure worded for the user. text() reverses the
 * parsing, and the covers folder and its address are derived from site_root.
 */
#include "upload/site_address.h"

#include <cctype>
#include <charconv>

#include "base/failure.h"
#include "base/white_space.h"

namespace {

const char kExample[] = "sftp://felhasznalo@tarhely.hu/public_html";

bool has_control_character(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // A negative value marks a character that is not a hexadecimal digit; percent_decoded() relies
  // on it.
  return -1;
}

std::string percent_decoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text, so "%4" is refused without reading past the end. "%41"
    // gives 4 * 16 + 1 = 65, the letter A.
    int high = i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
    int low = high >= 0 ? hex_value(text[i + 2]) : -1;
    if (low < 0) {
      throw Failure("A webhely címében hibás a %-jeles kódolás: a % után két hexadecimális jegy "
                    "áll.");
    }
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // Checked after decoding, because "%0A" holds no control character until it is decoded.
  if (has_control_character(out)) throw Failure("A webhely címe vezérlőkaraktert tartalmaz.");
  return out;
}

std::string percent_encoded(std::string_view text, std::string_view special) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that c >> 4 stays between 0 and 15 for UTF-8 bytes too. "@" is 0x40 and becomes
  // "%40"; "%" itself is encoded as well, or decoding would not give the same text back.
  for (unsigned char c : text) {
    if (c == '%' || special.find(static_cast<char>(c)) != std::string_view::npos) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

Protocol protocol_of(std::string_view scheme) {
  std::string lower;
  for (char c : scheme) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "sftp") return Protocol::kSftp;
  if (lower == "ftps") return Protocol::kFtps;
  if (lower == "ftp") return Protocol::kFtp;
  throw Failure(std::string("A webhely címe sftp://, ftps:// vagy ftp:// kezdetű legyen, "
                            "például ") + kExample + ".");
}

const char* scheme_of(Protocol protocol) {
  switch (protocol) {
    case Protocol::kSftp:
      return "sftp";
    case Protocol::kFtps:
      return "ftps";
    case Protocol::kFtp:
      return "ftp";
  }
  return "sftp";
}

bool is_host_character(unsigned char c) {
  // Bytes from 0x80 up are let through, so host names with accented letters in UTF-8 pass.
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c >= 0x80;
}

// "host", "host:port", "[v6]" or "[v6]:port".
void read_host_and_port(std::string_view text, SiteAddress& address) {
  std::string_view host = text, after_host;
  if (text.starts_with('[')) {
    size_t close = text.find(']');
    if (close == std::string_view::npos) {
      throw Failure("A webhely címében az IPv6-cím szögletes zárójele nincs bezárva.");
    }
    host = text.substr(1, close - 1);
    after_host = text.substr(close + 1);
    for (char c : host) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') {
        throw Failure("A webhely címében a szögletes zárójel között nem IPv6-cím áll.");
      }
    }
  } else {
    // after_host keeps its colon for the check below. An IPv6 address without brackets, such as
    // "fe80::1", splits into "fe80" and the port text ":1", which is refused as a port.
    size_t colon = text.find(':');
    host = text.substr(0, colon);
    if (colon != std::string_view::npos) after_host = text.substr(colon);
    for (unsigned char c : host) {
      if (!is_host_character(c)) {
        throw Failure("A webhely címében a gép neve csak betűket, számjegyeket, pontot és "
                      "kötőjelet tartalmazhat.");
      }
    }
  }
  if (host.empty()) {
    throw Failure(std::string("A webhely címéből hiányzik a gép neve (a @ utáni rész), például ") +
                  kExample + ".");
  }
  address.host = std::string(host);
  // Without a port the default that parse_site_address() has already set stays.
  if (after_host.empty()) return;
  std::string_view port_text = after_host.substr(1);
  int port = 0;
  auto [end, error] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // "22x" stops before the end of the text, "70000" is out of range, and "[::1]22" lacks the
  // colon; all three are refused.
  if (!after_host.starts_with(':') || port_text.empty() || error != std::errc() ||
      end != port_text.data() + port_text.size() || port < 1 || port > 65535) {
    throw Failure("A webhely címében a gép neve után kettősponttal a port állhat, egy szám 1 és "
                  "65535 között.");
  }
  address.port = port;
}

// The path after the host, decoded, as the site root: "/a/b", "/", "~/a/b" or "~".
std::string site_root_of(std::string_view raw_path) {
  std::string path = percent_decoded(raw_path);
  // "/~/a//b/" becomes "~/a/b": the loop starts after "/~" and drops empty parts. "/~anna" is an
  // ordinary folder name and stays "/~anna".
  bool below_login = path == "/~" || path.starts_with("/~/");
  std::string root = below_login ? "~" : "";
  size_t start = below_login ? 2 : 0;
  for (size_t i = start; i < path.size();) {
    size_t slash = path.find('/', i);
    if (slash == std::string::npos) slash = path.size();
    // Appended, not added: GCC 12 warns falsely (-Wrestrict) of "/" + a temporary, inlined.
    if (slash > i) root.append("/").append(path, i, slash - i);
    i = slash + 1;
  }
  // A path to the covers folder itself names the site it belongs to.
  std::string covers = "/" + std::string(kCoversFolder);
  // The leading slash in `covers` makes it match whole folder names only. When nothing stands
  // before the covers folder, the root is left empty and becomes "/".
  if (root.ends_with(covers)) root.resize(root.size() - covers.size());
  if (root.empty()) return "/";
  return root;
}

}  // namespace

int default_port(Protocol protocol) { return protocol == Protocol::kSftp ? 22 : 21; }

SiteAddress parse_site_address(std::string_view input) {
  std::string text = trim_white_space(input);
  if (text.empty()) {
    throw Failure(std::string("Add meg a webhely címét, például ") + kExample + ".");
  }
  if (has_control_character(text)) throw Failure("A webhely címe vezérlőkaraktert tartalmaz.");
  size_t scheme_end = text.find("://");
  // Throws for an empty scheme, so the code below can count on scheme_end being a real position.
  if (scheme_end == std::string::npos) protocol_of("");
  SiteAddress address;
  address.protocol = protocol_of(std::string_view(text).substr(0, scheme_end));
  address.port = default_port(address.protocol);

  std::string_view rest = std::string_view(text).substr(scheme_end + 3);
  size_t path_start = rest.find('/');
  std::string_view authority = rest.substr(0, path_start);
  // The last @ ends the user name, which may hold one itself (user@example.hu@host).
  size_t at = authority.rfind('@');
  if (at == std::string_view::npos || at == 0) {
    throw Failure(std::string("A webhely címéből hiányzik a felhasználónév: a gép neve elé kell "
                              "írni, @ jellel elválasztva, például ") + kExample + ".");
  }
  std::string_view user = authority.substr(0, at);
  // Only a literal colon is taken for a password; a user name that contains one can be given with
  // "%3A", and text() writes it that way.
  if (user.find(':') != std::string_view::npos) {
    // The text is not repeated: it holds a password.
    throw Failure("A webhely címe nem tartalmazhat jelszót (felhasználó:jelszó@gép). A jelszót a "
                  "jelszó mezőbe kell írni, vagy a program kéri; így nem marad meg sehol.");
  }
  address.user = percent_decoded(user);
  read_host_and_port(authority.substr(at + 1), address);
  if (path_start == std::string_view::npos) {
    throw Failure("A webhely címéből hiányzik a webhely gyökérmappája a szerveren, például "
                  "/public_html, /var/www/html, vagy a bejelentkezési mappán belül /~/www.");
  }
  address.site_root = site_root_of(rest.substr(path_start));
  return address;
}

std::string SiteAddress::host_and_port() const {
  // The brackets are not kept in `host`, so a colon there marks an IPv6 address that needs them
  // again.
  std::string text = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  // For SFTP, port 22 is left out and 2222 is written as ":2222".
  if (port != default_port(protocol)) text.append(":").append(std::to_string(port));
  return text;
}

std::string SiteAddress::text() const {
  // "~/www" is written as "/~/www", the form site_root_of() reads back.
  std::string path = site_root.starts_with('~') ? "/" + site_root : site_root;
  return std::string(scheme_of(protocol)) + "://" + percent_encoded(user, "@:/") + "@" +
         host_and_port() + percent_encoded(path, "");
}

std::string SiteAddress::covers_folder() const {
  // The root "/" counts as empty here, or the folder would begin with two slashes.
  return (site_root == "/" ? "" : site_root) + "/" + std::string(kCoversFolder);
}

std::string SiteAddress::covers_address() const {
  SiteAddress covers = *this;
  // Parsing the resulting address gives the original site again, because site_root_of() cuts the
  // covers folder off.
  covers.site_root = covers_folder();
  return covers.text() + "/";
}
