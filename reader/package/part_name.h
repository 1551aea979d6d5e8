#ifndef PELKOR_READER_PACKAGE_PART_NAME_H_
#define PELKOR_READER_PACKAGE_PART_NAME_H_

#include <string>

// The zip entry name of the part that a relationship of the package itself (_rels/.rels) points
// at. Such a target is relative to the package root: a leading "/", "." and ".." segments (never
// above the root), backslashes and doubled slashes are resolved, and percent-escapes are decoded.
// An empty result means the target names no part.
std::string resolve_package_target(const std::string& target);

#endif  // PELKOR_READER_PACKAGE_PART_NAME_H_
