#ifndef PELKOR_UPLOAD_FTP_SITE_H_
#define PELKOR_UPLOAD_FTP_SITE_H_

#include "upload/site_connection.h"

// A site over FTPS, or plain FTP when allowed (libcurl): see site_connection.h.
SiteConnection connect_ftp(const SiteAddress& address, const ConnectOptions& options);

#endif  // PELKOR_UPLOAD_FTP_SITE_H_
