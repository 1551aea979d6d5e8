/*
 * Lists a folder in one pass and sorts its entries into possible covers and the rest.
 * list_cover_candidates() hands a callback to for_each_entry(), which owns the open folder and
 * lends its descriptor for the file check. Failures to open or read the folder meet in
 * fail_listing(), which turns errno into a Hungarian cause.
 */
#include "conversion/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "base/failure.h"
#include "base/utf8.h"
#include "conversion/picture_name.h"

namespace {

std::string listing_cause(int error) {
  switch (error) {
    case ENOTDIR: return "ez nem mappa, hanem fájl.";
    case EACCES: return "nincs jogosultság a mappa olvasásához.";
    case ENOENT: return "a mappa nem létezik.";
    case ELOOP: return "túl sok szimbolikus link követi egymást (hurok).";
    case EMFILE: case ENFILE: return "túl sok megnyitott fájl.";
    default: return std::string("rendszerhiba: ") + std::strerror(error) + ".";
  }
}

[[noreturn]] void fail_listing(const std::string& path, int error) {
  throw Failure("A képek mappája nem olvasható: " + path + "\n" + listing_cause(error));
}

// Calls `take` with each entry's name as the system gives it, but "." and "..", and with the
// open folder's descriptor.
void for_each_entry(const std::string& path,
                    const std::function<void(int folder, const char* name)>& take) {
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) fail_listing(path, errno);
  for (;;) {
    // readdir() returns null both at the end and on an error, and only errno tells them apart;
    // `take` may have changed it in the previous round.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    take(::dirfd(dir), name);
  }
  // Kept before closedir(), which may overwrite errno.
  int error = errno;
  ::closedir(dir);
  if (error != 0) fail_listing(path, error);
}

bool is_regular_file_at(int folder, const char* name) {
  struct stat st;
  // With flags 0 a link is followed, so one that leads nowhere fails here and counts as no regular
  // file.
  return ::fstatat(folder, name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool path_exists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool is_link_to_nothing(const std::string& path) {
  struct stat st;
  // lstat() does not follow the last part of the path, so ELOOP comes from a loop among the
  // folders before it.
  return !path.empty() && (::lstat(path.c_str(), &st) == 0 || errno == ELOOP);
}

FolderEntries list_cover_candidates(const std::string& path) {
  FolderEntries entries;
  for_each_entry(path, [&](int folder, const char* raw) {
    // The cleaned name is matched and returned, but the file check needs `raw`, the name the
    // system knows.
    std::string name = sanitize_utf8(raw);
    // The name is looked at first: most entries that are no picture are told by it, unread.
    bool cover = is_picture_name(name) && is_regular_file_at(folder, raw);
    (cover ? entries.covers : entries.others).push_back(std::move(name));
  });
  return entries;
}
