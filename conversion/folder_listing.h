#ifndef PELKOR_CONVERSION_FOLDER_LISTING_H_
#define PELKOR_CONVERSION_FOLDER_LISTING_H_

#include <string>
#include <vector>

// True when `path` names an existing entry of any kind, following symbolic links; false when it
// does not, or when its state cannot be read.
bool path_exists(const std::string& path);

// True when `path` is a symbolic link that leads to no entry, or one of a loop of links: a path
// that path_exists() finds missing although it is written correctly.
bool is_link_to_nothing(const std::string& path);

// A folder's entries but "." and "..", split by whether they can be a book's cover. `covers` holds
// the regular files (a symbolic link counts as what it points to) whose names are picture names
// (picture_name.h), `others` every other entry: sub-folders, hidden entries, documents, the import
// file of an earlier run, links that lead nowhere. Both keep the order the system lists them in;
// each name is turned into UTF-8 (bytes that are not valid UTF-8 become U+FFFD). Fails with a
// Failure naming the folder and the cause when the folder cannot be listed.
struct FolderEntries {
  std::vector<std::string> covers;
  std::vector<std::string> others;
};

FolderEntries list_cover_candidates(const std::string& path);

#endif  // PELKOR_CONVERSION_FOLDER_LISTING_H_
