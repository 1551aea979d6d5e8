#ifndef PELKOR_WINDOW_RESOURCE_PATH_H_
#define PELKOR_WINDOW_RESOURCE_PATH_H_

#include <string>

// The full path of the resource file `relative_path`. An installed program (one whose file lies
// in a "bin" folder beside "share/pelkor-xml") takes its resources from that package data folder;
// a program run from anywhere else, a build folder say, takes them from the current working
// directory. Throws Failure when neither folder can be learned.
std::string resource_path(const std::string& relative_path);

// The same decision with the program's file and the working directory given.
std::string resource_path_for(const std::string& program_file, const std::string& working_dir,
                              const std::string& relative_path);

#endif  // PELKOR_WINDOW_RESOURCE_PATH_H_
