/*
 * Makes a uniquely named folder on construction and removes it, with its contents, on destruction.
 */
#include "oldformats/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>

#include "base/failure.h"
#include "base/file_error.h"

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  // Reached, for example, when TMPDIR names no folder.
  if (error) base = "/tmp";
  std::string pattern = (base / "pelkor-office-XXXXXX").string();
  // mkdtemp replaces the six X's in the string itself, so pattern holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw Failure("Az átalakításhoz nem hozható létre ideiglenes mappa itt: " + base.string() +
                  "; " + file_error_cause(errno));
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // A destructor must not throw, so failures go into error codes.
  std::error_code error;
  if (fs::remove_all(path_, error) != static_cast<std::uintmax_t>(-1) && !error) return;
  // A folder that a program left without write permission keeps its entries; give the
  // permissions back and try once more.
  for (auto it = fs::recursive_directory_iterator(path_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // Kept apart from `error`, which would end the walk.
    std::error_code ignored;
    if (it->is_directory(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, error);
}
