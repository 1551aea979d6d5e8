/*
 * Indexes the site's listing by name, then puts each cover in exactly one of five lists, judged by
 * presence, kind, size and time in that order. The helpers build and recognise the temporary names
 * whose remains in the listing become leftovers.
 */
#include "upload/upload_plan.h"

#include <map>
#include <random>

#include "upload/server_text.h"

namespace {

const char kTemporarySuffix[] = ".pelkor-part";

}  // namespace

UploadPlan plan_upload(const std::vector<NamedCover>& covers,
                       const std::optional<std::vector<RemoteEntry>>& listing) {
  UploadPlan plan;
  plan.folder_exists = listing.has_value();
  std::map<std::string, const RemoteEntry*> present;
  if (listing) {
    for (const RemoteEntry& entry : *listing) {
      if (!is_plain_remote_name(entry.name)) continue;
      // Points into `listing`, which stays alive throughout the call; when a name is listed twice,
      // the later entry counts.
      present[entry.name] = &entry;
      if (entry.regular && is_temporary_name(entry.name)) plan.leftovers.push_back(entry.name);
    }
  }
  for (const NamedCover& cover : covers) {
    auto found = present.find(cover.name);
    if (found == present.end()) {
      plan.missing.push_back(cover);
      continue;
    }
    const RemoteEntry& remote = *found->second;
    if (!remote.regular) {
      plan.blocked.push_back(cover);
    } else if (remote.size != cover.size) {
      plan.changed.push_back({cover, remote});
    } else if (remote.modified == cover.modified) {
      plan.already_there.push_back(cover);
    } else {
      // An absent remote time compares unequal to every cover time, so it ends here too.
      plan.same_size.push_back({cover, remote});
    }
  }
  return plan;
}

// Hidden, named after the file it becomes, so that one left behind tells what it was.
std::string temporary_name(const std::string& name) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string temporary(1, '.');
  // The cut keeps the result to 1 + 200 + 1 + 8 + 12 = 222 bytes, within the usual 255-byte limit.
  temporary.append(name, 0, 200);
  temporary += '.';
  for (int i = 0; i < 8; ++i) temporary += kLetters[random() % (sizeof kLetters - 1)];
  return temporary + kTemporarySuffix;
}

bool is_temporary_name(const std::string& name) {
  // The sizeof counts the closing NUL, giving 13, so "..pelkor-part", 13 long, is refused.
  return name.starts_with('.') && name.ends_with(kTemporarySuffix) &&
         name.size() > sizeof kTemporarySuffix;
}

std::string cover_name_of(const std::string& temporary) {
  if (!is_temporary_name(temporary)) return "";
  std::string name = temporary.substr(1);
  name.erase(name.rfind('.'));
  name.erase(name.rfind('.'));
  return name;
}
