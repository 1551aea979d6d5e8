/*
 * Builds a zip archive in two stages: the large part is first streamed to a side file, then the
 * small entries and that file are added in order. libzip reads its sources only inside zip_close,
 * so the side file and the memory behind every entry's content must stay in place until that call
 * returns.
 */
#include "package_file.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Adding hands the source over to the archive, so it is freed here only when the add itself
// failed. On any failure the archive is discarded before the throw, and the caller must not use it
// again.
void add_entry(zip_t* archive, const char* name, zip_source_t* source, bool stored) {
  zip_int64_t index = -1;
  if (source != nullptr) index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
  bool added = index >= 0;
  if (!added || (stored && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                                    ZIP_CM_STORE, 0) != 0)) {
    if (!added) zip_source_free(source);
    // Copied first, because the text belongs to the archive that the next line destroys.
    std::string error = zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error(std::string("cannot add ") + name + ": " + error);
  }
}

}  // namespace

void write_package(const std::string& path, const std::vector<PackageEntry>& entries,
                   const char* part_name, const std::function<void(std::ostream&)>& write_part) {
  std::string part_path = path + ".part";
  {
    std::ofstream part(part_path, std::ios::binary | std::ios::trunc);
    if (!part) throw std::runtime_error("cannot write " + part_path);
    write_part(part);
    if (!part.flush()) throw std::runtime_error("cannot write " + part_path);
  }

  std::filesystem::remove(path);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path);
  for (const PackageEntry& entry : entries) {
    add_entry(archive, entry.name,
              zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0),
              entry.stored);
  }
  add_entry(archive, part_name, zip_source_file(archive, part_path.c_str(), 0, -1), false);
  if (zip_close(archive) != 0) {
    std::string message = zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path + ": " + message);
  }
  std::filesystem::remove(part_path);
}
