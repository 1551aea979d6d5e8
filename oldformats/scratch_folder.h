#ifndef PELKOR_OLDFORMATS_SCRATCH_FOLDER_H_
#define PELKOR_OLDFORMATS_SCRATCH_FOLDER_H_

#include <string>

// A private folder for one conversion, made under the system's temporary folder (TMPDIR, else
// /tmp) and never under HOME, which may be unset or not writable; readable by its owner alone.
// It goes, with everything in it, when the object goes: after a success and after any failure.
class ScratchFolder {
 public:
  // Fails with a Failure whose text says why the folder could not be made, one sentence ending
  // in a full stop, for the caller to put under the name of its document.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

#endif  // PELKOR_OLDFORMATS_SCRATCH_FOLDER_H_
