#ifndef PELKOR_WINDOW_UPLOAD_SETTINGS_H_
#define PELKOR_WINDOW_UPLOAD_SETTINGS_H_

#include <string>

// What the upload dialog remembers between runs: the address of the last site, never a password.
// It lives in upload.conf of the program's settings folder, $XDG_CONFIG_HOME/pelkor-xml
// (~/.config/pelkor-xml when XDG_CONFIG_HOME is unset or not absolute), readable by the user only.

std::string settings_folder();

// The remembered address, or the empty text when there is none or it cannot be read.
std::string load_upload_address();

// Remembers `address`, which SiteAddress::text() wrote, so that it holds no password; the file's
// other lines stay. Fails with a Failure when the file cannot be written.
void save_upload_address(const std::string& address);

// How many covers an upload sends at once: a line "upload_connections=N" that the user wrote
// into the file (1 to the most the upload takes), else the upload's default.
int load_upload_connections();

#endif  // PELKOR_WINDOW_UPLOAD_SETTINGS_H_
