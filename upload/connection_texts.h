#ifndef PELKOR_UPLOAD_CONNECTION_TEXTS_H_
#define PELKOR_UPLOAD_CONNECTION_TEXTS_H_

#include <string>

#include "upload/site_address.h"

// The Hungarian texts of a connection that could not be made, the same for SFTP and FTPS: each
// says what happened and what to do.
std::string unknown_host_text(const SiteAddress& address);
std::string refused_text(const SiteAddress& address);
std::string timed_out_text(const SiteAddress& address, int seconds);
std::string unreachable_text(const SiteAddress& address, const std::string& cause);
// The advice follows what the server takes: a password helps only where it takes one.
struct LoginMethods {
  bool password = true;
  bool key = false;
};
std::string login_refused_text(const SiteAddress& address, bool password_given,
                               const std::string& tried, LoginMethods methods = {});
std::string connection_lost_text(const SiteAddress& address, const std::string& detail);
// A connection the user cancelled before anything was sent.
std::string cancelled_connect_text();
// The detail of a connection that was cut because nothing came for `seconds`.
std::string stalled_detail(int seconds);
// A listing larger than any real covers folder: a broken or hostile server.
std::string listing_too_large_text(const SiteAddress& address, const std::string& folder);

#endif  // PELKOR_UPLOAD_CONNECTION_TEXTS_H_
