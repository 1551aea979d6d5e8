#ifndef PELKOR_OLDFORMATS_OFFICE_PROFILE_H_
#define PELKOR_OLDFORMATS_OFFICE_PROFILE_H_

#include <string>

// The file URL of an absolute path, as LibreOffice takes its profile folder
// (-env:UserInstallation=file:///...): every byte but the unreserved ones and '/' percent-encoded,
// so that blanks, accents and '%' in a temporary folder's name survive.
std::string file_url(const std::string& absolute_path);

// Makes a fresh LibreOffice user profile in `folder` whose settings keep a conversion to itself:
// no macros run, links to other files and to the web are never updated, and no content is
// fetched for a document that names a web address. Throws std::filesystem::filesystem_error.
void seed_office_profile(const std::string& folder);

#endif  // PELKOR_OLDFORMATS_OFFICE_PROFILE_H_
