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

// The entry name of the part that `source_part`'s own relationships (in its _rels folder) point at
// with type `type` or `strict_type`, its target resolved against the source part's folder; nullopt
// when there is no such relationship or no relationships part. Fails when that part is damaged.
std::optional<std::string> find_related_part(const ZipPackage& package, const std::string& path,
                                             const std::string& source_part,
                                             const std::string& type,
                                             const std::string& strict_type);

#endif  // PELKOR_READER_PACKAGE_PACKAGE_RELATIONSHIPS_H_
