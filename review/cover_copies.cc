/*
 * Copies matched covers into a folder in two phases. Planner checks the folder and each target
 * name and gathers the refusals, and throws them together before anything has been written.
 * copy_covers then creates the folder and carries out the plan, so a conflict found while planning
 * leaves the disk as it was.
 */
#include "review/cover_copies.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/failure.h"
#include "base/file_error.h"
#include "review/file_copy.h"
#include "review/named_covers.h"

namespace {

// Whether `path` names `folder` itself, whatever links and ".." lead there. A folder that does
// not exist yet is not the cover folder, which does.
bool is_same_folder(const std::string& path, const std::string& folder) {
  // The overload with an error code reports failures through it instead of throwing; the path is
  // then compared as it was given.
  std::error_code error;
  // "covers/../képek" names képek even while covers does not exist yet.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  if (error) resolved = path;
  struct stat a, b;
  // Device and inode together identify a folder whatever its spelling. If either stat fails, the
  // answer is no.
  return ::stat(resolved.c_str(), &a) == 0 && ::stat(folder.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Serves for one plan: the constructor refuses unusable folders, and plan then sorts the covers
// into copies, files already there and refusals.
class Planner {
 public:
  Planner(const std::string& image_folder, const std::string& folder)
      : image_folder_(image_folder), plan_{folder, {}, 0} {
    struct stat st;
    // Has to be refused here, since join_path with an empty folder gives the bare name, which
    // would land in the current directory.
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
    // Any failure of stat counts as a missing folder; if the cause is something else, creating the
    // folder is left to report it.
    folder_exists_ = ::stat(folder.c_str(), &st) == 0;
    if (folder_exists_ && !S_ISDIR(st.st_mode)) {
      throw Failure("A borítóképek mappája nem hozható létre: " + folder +
                    "\nez a név nem mappa, hanem fájl.");
    }
  }

  CoverCopyPlan plan(const Extraction& extraction) {
    // Both callbacks feed the same refusal list, so one message names all that stands in the way.
    visit_named_covers(
        extraction, image_folder_, [&](const NamedCover& cover) { plan_target(cover); },
        [&](const std::string& line) { refusals_.add(line); });
    // Moves the member out, so plan must not be called twice on one object.
    if (refusals_.empty()) return std::move(plan_);
    throw Failure(refusals_.text("A borítóképek nem másolhatók a(z) " + plan_.folder + " mappába:",
                                 "Egy kép sem lett átmásolva."));
  }

 private:
  void plan_target(const NamedCover& cover) {
    std::string target = join_path(plan_.folder, cover.name);
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as a name in use. In a folder
    // that does not exist yet nothing can be in the way, and the check is skipped. Errors other
    // than ENOENT do not count as a free name and go on to the comparison.
    if (!folder_exists_ || (::lstat(target.c_str(), &st) != 0 && errno == ENOENT)) {
      plan_.copies.push_back({cover.source, target});
    } else if (same_file_contents(cover.source, target)) {
      // An identical file is counted and not copied, so a second run into the same folder succeeds
      // with nothing to do.
      ++plan_.already_there;
    } else {
      refusals_.add("'" + cover.name + "': a mappában már van egy más tartalmú ilyen nevű fájl ('" +
                    cover.entry + "' kerülne a helyére).");
    }
  }

  // A reference, so the caller's string must outlive the planner.
  const std::string& image_folder_;
  CoverCopyPlan plan_;
  bool folder_exists_ = false;
  RefusalList refusals_;
};

}  // namespace

std::string join_path(const std::string& folder, const std::string& name) {
  // "covers/" and "covers" lead to the same path, without a doubled slash.
  if (folder.empty() || folder.ends_with('/')) return folder + name;
  return folder + "/" + name;
}

CoverCopyPlan plan_cover_copies(const Extraction& extraction, const std::string& image_folder,
                                const std::string& folder) {
  return Planner(image_folder, folder).plan(extraction);
}

void copy_covers(const CoverCopyPlan& plan) {
  std::error_code error;
  // A folder that already exists is no error, and missing parents are created too. This runs even
  // when the plan has no copies.
  std::filesystem::create_directories(plan.folder, error);
  if (error) {
    throw Failure("A borítóképek mappája nem hozható létre: " + plan.folder + "\n" +
                  file_error_cause(error.value()));
  }
  // A failure ends the loop, and the copies made before it stay. The next plan finds them
  // identical and counts them as already there.
  for (const CoverCopy& copy : plan.copies) copy_file_exclusive(copy.source, copy.target);
}

CoverCopyPlan copy_matched_covers(const Extraction& extraction, const std::string& image_folder,
                                  const std::string& folder) {
  CoverCopyPlan plan = plan_cover_copies(extraction, image_folder, folder);
  copy_covers(plan);
  return plan;
}

std::string cover_copy_summary(const CoverCopyPlan& plan) {
  // Counts the planned copies, so the sentence is true only after copy_covers has returned.
  std::string line = std::to_string(plan.copies.size()) + " borítókép átmásolva ide: " + plan.folder;
  if (plan.already_there > 0) line += " (" + std::to_string(plan.already_there) + " már ott volt)";
  return line;
}
