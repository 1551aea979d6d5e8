#ifndef PELKOR_WINDOW_RESOURCE_PATH_H_
#define PELKOR_WINDOW_RESOURCE_PATH_H_

#include <string>

// The file this process runs from, or the empty text when it cannot be learned.
std::string running_program_file();

// The full path of the resource file `relative_path` for the program `program_file` (empty when
// not known). An installed program (one whose file lies in a "bin" folder beside
// "share/pelkor-xml") takes its resources from that package data folder; a program whose own
// folder holds the file, the build folder say, takes it from there; any other from the current
// working directory. Throws Failure when the working directory is needed and cannot be learned.
std::string resource_path(const std::string& relative_path,
                          const std::string& program_file = running_program_file());

// The same decision with the working directory given.
std::string resource_path_for(const std::string& program_file, const std::string& working_dir,
                              const std::string& relative_path);

#endif  // PELKOR_WINDOW_RESOURCE_PATH_H_
