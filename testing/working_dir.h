#ifndef PELKOR_TESTING_WORKING_DIR_H_
#define PELKOR_TESTING_WORKING_DIR_H_

#include <filesystem>

// Makes `folder` the current working directory until the end of the scope.
class WorkingDir {
 public:
  explicit WorkingDir(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingDir() { std::filesystem::current_path(previous_); }
  WorkingDir(const WorkingDir&) = delete;
  WorkingDir& operator=(const WorkingDir&) = delete;

 private:
  std::filesystem::path previous_;
};

#endif  // PELKOR_TESTING_WORKING_DIR_H_
