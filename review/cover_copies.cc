#include "review/cover_copies.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>

#include "base/failure.h"
#include "base/file_error.h"
#include "review/file_copy.h"

namespace {

// Whether `path` names `folder` itself, whatever links and ".." lead there. A folder that does
// not exist yet is not the cover folder, which does.
bool is_same_folder(const std::string& path, const std::string& folder) {
  std::error_code error;
  // "covers/../képek" names képek even while covers does not exist yet.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  if (error) resolved = path;
  struct stat a, b;
  return ::stat(resolved.c_str(), &a) == 0 && ::stat(folder.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

struct Claim {
  std::string entry;
  dev_t device;
  ino_t inode;
};

class Planner {
 public:
  Planner(const std::string& image_folder, const std::string& folder)
      : image_folder_(image_folder), plan_{folder, {}, 0} {
    struct stat st;
    if (folder.empty()) {
      throw Failure("A borítóképek mappája nem hozható létre: nincs megadva a mappa neve.");
    }
    // The copies are pictures: in the cover folder they would be covers of the next run, beside
    // their originals. A sub-folder is passed over when covers are looked for, so it may hold them.
    if (!image_folder.empty() && is_same_folder(folder, image_folder)) {
      throw Failure("A borítók nem másolhatók a borítóképek mappájába: " + folder +
                    "\nott a másolatok a borítók közé keverednének; válassz másik mappát (a "
                    "borítóképek mappájának egy almappája is megfelel).");
    }
    folder_exists_ = ::stat(folder.c_str(), &st) == 0;
    if (folder_exists_ && !S_ISDIR(st.st_mode)) {
      throw Failure("A borítóképek mappája nem hozható létre: " + folder +
                    "\nez a név nem mappa, hanem fájl.");
    }
  }

  void add(const std::string& entry, const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
      conflict("'" + entry + "': a tisztított neve ('" + name + "') nem lehet fájlnév.");
      return;
    }
    std::string source = join_path(image_folder_, entry);
    struct stat st;
    if (::stat(source.c_str(), &st) != 0) {
      int error = errno;
      conflict("'" + entry + "': a kép nem olvasható: " +
               (error == ENOENT ? "a fájl nem létezik." : file_error_cause(error)));
      return;
    }
    if (!S_ISREG(st.st_mode)) {
      conflict("'" + entry + "': nem közönséges fájl, hanem mappa vagy más.");
      return;
    }
    auto [claim, fresh] = claims_.try_emplace(name, Claim{entry, st.st_dev, st.st_ino});
    if (!fresh) {
      // Two entries may be one file (a hard link); the same bytes go under the name either way.
      if (claim->second.device != st.st_dev || claim->second.inode != st.st_ino) {
        conflict("'" + name + "': két különböző kép kapná ezt a nevet: '" + claim->second.entry +
                 "' és '" + entry + "'.");
      }
      return;
    }
    plan_target(source, entry, name);
  }

  CoverCopyPlan finish() {
    if (conflicts_.empty()) return std::move(plan_);
    std::string message = "A borítóképek nem másolhatók a(z) " + plan_.folder + " mappába:";
    for (const std::string& line : conflicts_) message += "\n" + line;
    throw Failure(message + "\n\nEgy kép sem lett átmásolva.");
  }

 private:
  void plan_target(const std::string& source, const std::string& entry, const std::string& name) {
    std::string target = join_path(plan_.folder, name);
    struct stat st;
    if (!folder_exists_ || (::lstat(target.c_str(), &st) != 0 && errno == ENOENT)) {
      plan_.copies.push_back({source, target});
    } else if (same_file_contents(source, target)) {
      ++plan_.already_there;
    } else {
      conflict("'" + name + "': a mappában már van egy más tartalmú ilyen nevű fájl ('" + entry +
               "' kerülne a helyére).");
    }
  }

  void conflict(std::string line) {
    if (std::find(conflicts_.begin(), conflicts_.end(), line) == conflicts_.end()) {
      conflicts_.push_back(std::move(line));
    }
  }

  const std::string& image_folder_;
  CoverCopyPlan plan_;
  bool folder_exists_ = false;
  std::map<std::string, Claim> claims_;
  std::vector<std::string> conflicts_;
};

}  // namespace

std::string join_path(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.ends_with('/')) return folder + name;
  return folder + "/" + name;
}

CoverCopyPlan plan_cover_copies(const Extraction& extraction, const std::string& image_folder,
                                const std::string& folder) {
  Planner planner(image_folder, folder);
  for (size_t i = 0; i < extraction.books.size(); ++i) {
    const BookCover& cover = extraction.covers[i];
    if (cover.match) planner.add(cover.entry, extraction.books[i].image);
  }
  return planner.finish();
}

void copy_covers(const CoverCopyPlan& plan) {
  std::error_code error;
  std::filesystem::create_directories(plan.folder, error);
  if (error) {
    throw Failure("A borítóképek mappája nem hozható létre: " + plan.folder + "\n" +
                  file_error_cause(error.value()));
  }
  for (const CoverCopy& copy : plan.copies) copy_file_exclusive(copy.source, copy.target);
}

CoverCopyPlan copy_matched_covers(const Extraction& extraction, const std::string& image_folder,
                                  const std::string& folder) {
  CoverCopyPlan plan = plan_cover_copies(extraction, image_folder, folder);
  copy_covers(plan);
  return plan;
}

std::string cover_copy_summary(const CoverCopyPlan& plan) {
  std::string line = std::to_string(plan.copies.size()) + " borítókép átmásolva ide: " + plan.folder;
  if (plan.already_there > 0) line += " (" + std::to_string(plan.already_there) + " már ott volt)";
  return line;
}
