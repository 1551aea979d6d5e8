#ifndef PELKOR_UPLOAD_SAME_PICTURE_H_
#define PELKOR_UPLOAD_SAME_PICTURE_H_

#include <string>

#include "upload/remote_site.h"
#include "upload/upload_plan.h"

// Settles the plan's `same_size` files of the covers folder `folder`: a time the listing did not
// give is asked of the server (FTP's MDTM); the picture's time to the second makes the file the
// same picture, any other is settled by reading the file and comparing. Each ends in
// `already_there`, `changed` or, when it went meanwhile, `missing`.
void settle_same_size(UploadPlan& plan, RemoteSite& site, const std::string& folder);

// Whether the server's file at `path` holds the bytes of the local file `source`; a local file
// that cannot be read holds nothing the same.
bool same_content(RemoteSite& site, const std::string& path, const std::string& source);

#endif  // PELKOR_UPLOAD_SAME_PICTURE_H_
