/*
 * Writes the settings of a new profile and turns a path into the URL that names it. run_office
 * seeds the folder before the program starts and passes file_url of the same folder, so both must
 * be given the same absolute path.
 */
#include "oldformats/office_profile.h"

#include <filesystem>
#include <fstream>

namespace {

// The user settings, in the form LibreOffice keeps them (user/registrymodifications.xcu).
const char kSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>3</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"BlockUntrustedRefererLinks\" oor:op=\"fuse\"><value>true</value></prop>"
    "</item>\n"
    // 2: never update links.
    "<item oor:path=\"/org.openoffice.Office.Writer/Content/Update\">"
    "<prop oor:name=\"Link\" oor:op=\"fuse\"><value>2</value></prop></item>\n"
    "</oor:items>\n";

}  // namespace

std::string file_url(const std::string& absolute_path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Taken as unsigned, so that a byte above 0x7F shifts to an index from 8 to 15 and not to one
  // below zero.
  for (unsigned char c : absolute_path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      // A blank (0x20) becomes %20; ő, two bytes in UTF-8, becomes %C5%91.
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return url;
}

void seed_office_profile(const std::string& folder) {
  std::filesystem::path user = std::filesystem::path(folder) / "user";
  // Makes missing parents too and accepts a folder that exists.
  std::filesystem::create_directories(user);
  std::ofstream settings(user / "registrymodifications.xcu", std::ios::binary);
  settings << kSettings;
  // Closing writes out what is still buffered, so the check comes after it; a full disk may show
  // only here.
  settings.close();
  if (!settings) {
    throw std::filesystem::filesystem_error("write", user / "registrymodifications.xcu",
                                            std::make_error_code(std::errc::io_error));
  }
}
