#ifndef PELKOR_OLDFORMATS_OFFICE_PROGRAM_H_
#define PELKOR_OLDFORMATS_OFFICE_PROGRAM_H_

#include <string>
#include <vector>

// The LibreOffice program to run: `soffice` or else `libreoffice` in the first folder of PATH
// that holds an executable file of either name (when `search_path`), or else `soffice` in one of
// `program_folders`. Empty when there is none. Relative and empty PATH entries are passed over,
// so that the current folder never supplies the program.
std::string find_office_program(bool search_path, const std::vector<std::string>& program_folders);

#endif  // PELKOR_OLDFORMATS_OFFICE_PROGRAM_H_
