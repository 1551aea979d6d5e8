#ifndef PELKOR_OLDFORMATS_OFFICE_OPTIONS_H_
#define PELKOR_OLDFORMATS_OFFICE_OPTIONS_H_

#include <chrono>
#include <string>
#include <vector>

// How LibreOffice is found and how long a conversion may take. The defaults are the product's;
// tests shorten the limit and leave out the folders of an installed LibreOffice, and the fuzz
// targets look nowhere, so that no input starts a program.
struct OfficeOptions {
  // A conversion still running after this long is ended, with everything it started.
  std::chrono::milliseconds time_limit = std::chrono::seconds(120);
  // Whether the folders of PATH are searched.
  bool search_path = true;
  // Searched for `soffice` after the folders of PATH, for a LibreOffice that is installed but
  // not on PATH (as when the program starts from a desktop menu with a short PATH).
  std::vector<std::string> program_folders = {"/usr/lib/libreoffice/program"};
};

#endif  // PELKOR_OLDFORMATS_OFFICE_OPTIONS_H_
