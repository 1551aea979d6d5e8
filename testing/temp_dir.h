#ifndef PELKOR_TESTING_TEMP_DIR_H_
#define PELKOR_TESTING_TEMP_DIR_H_

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  // Creates an empty file (or writes `content`) at `name` below the folder; returns its path.
  std::string touch(const std::string& name, const std::string& content = "") const;

 private:
  std::filesystem::path path_;
};

// The whole content of a file, as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Replaces the whole content of a file with `bytes`, creating it when missing.
void write_file(const std::filesystem::path& path, const std::string& bytes);

#endif  // PELKOR_TESTING_TEMP_DIR_H_
