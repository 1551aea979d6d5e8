#ifndef PELKOR_BENCH_PACKAGE_FILE_H_
#define PELKOR_BENCH_PACKAGE_FILE_H_

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// A small entry of a package, written as it is given; `stored` keeps it uncompressed.
struct PackageEntry {
  const char* name;
  std::string_view content;
  bool stored = false;
};

// Writes the zip package `path`: the small entries in their order, then the large part
// `part_name`, which `write_part` streams to a temporary file beside `path` first, so that no
// size of catalogue is held in memory. Throws std::runtime_error on any failure.
void write_package(const std::string& path, const std::vector<PackageEntry>& entries,
                   const char* part_name, const std::function<void(std::ostream&)>& write_part);

#endif  // PELKOR_BENCH_PACKAGE_FILE_H_
