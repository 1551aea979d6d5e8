/*
 * Chooses the implementation for an address and returns its connection, after refusing plain FTP
 * that was not explicitly allowed.
 */
#include "upload/site_connection.h"

#include "upload/ftp_site.h"
#include "upload/sftp_site.h"

SiteConnection connect_to_site(const SiteAddress& address, const ConnectOptions& options) {
  // This comes before either connect function is called, so a refusal involves no network traffic.
  if (address.protocol == Protocol::kFtp && !options.allow_plain_ftp) {
    throw Failure(
        "A titkosítatlan FTP (ftp://) a jelszót és a képeket bárki számára olvashatóan küldi át a "
        "hálózaton, ezért a program csak külön kérésre használja (parancssorban az "
        "--allow-plain-ftp kapcsoló, az ablakban a „Titkosítatlan FTP engedélyezése” "
        "jelölőnégyzet). Ha a tárhely ismeri, használd inkább az sftp:// vagy az ftps:// címet.");
  }
  if (address.protocol == Protocol::kSftp) return connect_sftp(address, options);
  // FTPS and permitted plain FTP both arrive here.
  return connect_ftp(address, options);
}
