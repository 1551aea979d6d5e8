/*
 * Settles files whose size already matches: equal times are enough, otherwise the remote bytes are
 * compared with the local picture as they arrive. Each outcome moves the cover into another list
 * of the plan.
 */
#include "upload/same_picture.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "upload/local_picture.h"

bool same_content(RemoteSite& site, const std::string& path, const std::string& source) {
  std::optional<LocalPicture> picture;
  try {
    picture.emplace(source);
  } catch (const LocalPictureFailure&) {
    return false;
  }
  bool same = true;
  uint64_t seen = 0;
  std::vector<char> local;
  site.fetch(path, [&](const char* bytes, size_t size) {
    local.resize(size);
    size_t got = 0;
    // A read may give fewer bytes than asked; 0 leaves got short of size, which counts as a
    // difference.
    while (got < size) {
      size_t n = picture->read(local.data() + got, size - got);
      if (n == 0) break;
      got += n;
    }
    seen += size;
    same = got == size && std::equal(bytes, bytes + size, local.begin());
    return same;
  });
  // A remote file that ends early matches in every piece: 900 equal bytes of 1000 are not the same
  // picture.
  return same && seen == picture->size();
}

void settle_same_size(UploadPlan& plan, RemoteSite& site, const std::string& folder) {
  std::vector<ChangedCover> unsettled = std::move(plan.same_size);
  plan.same_size.clear();
  for (ChangedCover& candidate : unsettled) {
    std::string path = remote_path(folder, candidate.cover.name);
    // The listing gave the size; a file gone meanwhile is found so when it is read.
    if (!candidate.remote.modified) candidate.remote.modified = site.modified_time(path);
    if (candidate.remote.modified == candidate.cover.modified) {
      plan.already_there.push_back(candidate.cover);
      continue;
    }
    ++plan.compared_by_content;
    bool same;
    try {
      same = same_content(site, path, candidate.cover.source);
    } catch (const RemoteFailure& failure) {
      // A file gone since the listing is missing; other failures go to the caller.
      if (failure.problem() != RemoteProblem::kNotFound) throw;
      plan.missing.push_back(candidate.cover);
      continue;
    }
    if (same) {
      plan.already_there.push_back(candidate.cover);
    } else {
      plan.changed.push_back(std::move(candidate));
    }
  }
}
