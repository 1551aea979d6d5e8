#ifndef PELKOR_UPLOAD_FTP_LISTING_H_
#define PELKOR_UPLOAD_FTP_LISTING_H_

#include <string_view>
#include <vector>

#include "upload/remote_site.h"

// The entries of an FTP LIST answer: the Unix "ls -l" lines that nearly every server writes
// ("-rw-r--r--  1 owner group  48213 Mar  3 14:02 Az ajto.jpg") and the DOS lines of Windows
// servers ("03-03-24  02:02PM  48213 Az ajto.jpg"). Names keep their inner and trailing blanks; a
// link's target is cut off; "." and "..", totals and lines of neither kind are left out. Times
// are not kept: LIST gives them to the minute at best.
std::vector<RemoteEntry> parse_ftp_listing(std::string_view listing);

#endif  // PELKOR_UPLOAD_FTP_LISTING_H_
