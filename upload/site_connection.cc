#include "upload/site_connection.h"

#include <algorithm>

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

namespace {

// The options of the further connections, the password wiped with them.
struct KeptOptions {
  SiteAddress address;
  ConnectOptions options;
  ~KeptOptions() { std::fill(options.password.begin(), options.password.end(), '\0'); }
};

}  // namespace

FurtherConnection further_connections(
    const SiteAddress& address, ConnectOptions options,
    std::function<std::unique_ptr<RemoteSite>(const SiteAddress&, const ConnectOptions&)> connect) {
  auto kept = std::make_shared<KeptOptions>();
  kept->address = address;
  kept->options = options;
  std::fill(options.password.begin(), options.password.end(), '\0');
  // Asked once, for the first connection; a key once accepted is in known_hosts.
  kept->options.ask_password = nullptr;
  kept->options.accept_new_host_key = false;
  kept->options.confirmed_host_key.clear();
  return [kept, connect = std::move(connect)](const std::atomic<bool>* cancel) {
    KeptOptions copy = *kept;
    copy.options.cancel = cancel;
    return connect(copy.address, copy.options);
  };
}
