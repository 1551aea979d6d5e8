#ifndef PELKOR_UPLOAD_UPLOAD_PLAN_H_
#define PELKOR_UPLOAD_UPLOAD_PLAN_H_

#include <optional>
#include <string>
#include <vector>

#include "review/named_covers.h"
#include "upload/remote_site.h"

// What an upload will do, decided from the covers and the listing of the site's covers folder
// before anything is sent.

struct ChangedCover {
  NamedCover cover;
  RemoteEntry remote;  // the different file of that name on the site
};

struct UploadPlan {
  bool folder_exists = true;
  std::vector<NamedCover> missing;         // not on the site yet
  std::vector<ChangedCover> changed;       // a different file has the name: replaced on request
  std::vector<NamedCover> already_there;   // the same file is there
  // A file of the same size whose time does not tell: settled by settle_same_size().
  std::vector<ChangedCover> same_size;
  size_t compared_by_content = 0;           // of those settled, how many by reading the file
  std::vector<NamedCover> blocked;         // a folder or other non-file has the name
  std::vector<std::string> leftovers;      // temporary files of an upload that was cut short

  size_t cover_count() const {
    return missing.size() + changed.size() + already_there.size() + same_size.size() +
           blocked.size();
  }
};

// A file of a cover's name is the same picture when its size and its modification time, to the
// second, are the picture's: an upload gives the file the picture's time. A file of another size
// is changed; one of the same size and another time, or none listed, goes to `same_size`, for
// its content to decide, never which time is newer: a picture copied from a camera or an archive
// keeps its old time. Listed names that could not be a cover's (is_plain_remote_name) count for
// nothing. `listing` is absent when the folder does not exist yet.
UploadPlan plan_upload(const std::vector<NamedCover>& covers,
                       const std::optional<std::vector<RemoteEntry>>& listing);

// The hidden name under which `name` is written before it is renamed into place, unique for each
// call; and whether a name is one of those.
std::string temporary_name(const std::string& name);
bool is_temporary_name(const std::string& name);
// The cover's name of a temporary name (".a.jpg.abcdefgh.pelkor-part" gives "a.jpg"), else "".
std::string cover_name_of(const std::string& temporary);

#endif  // PELKOR_UPLOAD_UPLOAD_PLAN_H_
