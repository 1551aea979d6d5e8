#ifndef PELKOR_WINDOW_TCL_TEXT_H_
#define PELKOR_WINDOW_TCL_TEXT_H_

#include <string>

struct Tcl_Obj;

// The one crossing between standard UTF-8 and Tcl's internal form. Tcl 8.6 keeps NUL as two bytes
// and a character beyond the BMP as two surrogates of three bytes each, so every text that enters
// or leaves Tcl goes through these two and nothing else.

// A new Tcl object (reference count 0) holding `utf8` as one word.
Tcl_Obj* new_text_obj(const std::string& utf8);

// The text of `obj` in standard UTF-8.
std::string text_of(Tcl_Obj* obj);

#endif  // PELKOR_WINDOW_TCL_TEXT_H_
