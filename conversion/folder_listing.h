#ifndef PELKOR_CONVERSION_FOLDER_LISTING_H_
#define PELKOR_CONVERSION_FOLDER_LISTING_H_

#include <string>
#include <vector>

// True when `path` names an existing entry of any kind, following symbolic links; false when it
// does not, or when its state cannot be read.
bool path_exists(const std::string& path);

// The names of all entries of the folder, but "." and "..", in the order the system gives them,
// each turned into UTF-8 (bytes that are not valid UTF-8 become U+FFFD). Fails with a Failure
// naming the folder and the cause when the folder cannot be listed.
std::vector<std::string> list_folder(const std::string& path);

#endif  // PELKOR_CONVERSION_FOLDER_LISTING_H_
