#ifndef PELKOR_UPLOAD_SFTP_SITE_H_
#define PELKOR_UPLOAD_SFTP_SITE_H_

#include "upload/site_connection.h"

// A site over SFTP (libssh): see site_connection.h.
SiteConnection connect_sftp(const SiteAddress& address, const ConnectOptions& options);

#endif  // PELKOR_UPLOAD_SFTP_SITE_H_
