#ifndef PELKOR_READER_PACKAGE_PACKAGE_RELATIONSHIPS_H_
#define PELKOR_READER_PACKAGE_PACKAGE_RELATIONSHIPS_H_

#include <optional>
#include <string>

class ZipPackage;

// The Target of the package's officeDocument relationship (transitional or Strict) in
// _rels/.rels, as written there; nullopt when the package has no such relationship or no
// _rels/.rels at all. Fails when _rels/.rels is damaged.
std::optional<std::string> find_main_part_target(const ZipPackage& package,
                                                 const std::string& path);

#endif  // PELKOR_READER_PACKAGE_PACKAGE_RELATIONSHIPS_H_
