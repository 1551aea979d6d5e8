#ifndef PELKOR_WINDOW_DIALOG_LOOK_H_
#define PELKOR_WINDOW_DIALOG_LOOK_H_

#include <string>

// What tells the Information and About dialogs apart; everything else they share.
struct DialogLook {
  std::string title;
  std::string size;         // "WIDTHxHEIGHT" in pixels
  std::string wrap_length;  // in pixels
  std::string text;         // lines joined by line feeds, none after the last
};

DialogLook info_dialog_look();
DialogLook about_dialog_look();

// The project's web page, opened by the link of both dialogs.
std::string project_url();

#endif  // PELKOR_WINDOW_DIALOG_LOOK_H_
