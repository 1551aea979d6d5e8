#ifndef PELKOR_WINDOW_PHOTO_FILL_H_
#define PELKOR_WINDOW_PHOTO_FILL_H_

#include <string>

#include "pictures/picture.h"

class Interp;

// Puts `picture` into the existing Tk photo image named `photo`, which takes the picture's size;
// an empty picture leaves the photo empty. Pixels go in through Tk's C interface, so any format
// that the pictures layer decodes shows, not only those that Tk reads itself.
void fill_photo(Interp& interp, const std::string& photo, const Picture& picture);

#endif  // PELKOR_WINDOW_PHOTO_FILL_H_
