#include "window/tcl_interp.h"

#include <tcl.h>
#include <tk.h>

#include <utility>

#include "base/failure.h"
#include "window/tcl_text.h"

Interp::Interp() {
  Tcl_FindExecutable(nullptr);
  interp_ = Tcl_CreateInterp();
  // Tk_Init parses options from argv; the program takes none, so Tcl sees none.
  Tcl_SetVar2(interp_, "argv", nullptr, "", TCL_GLOBAL_ONLY);
  Tcl_SetVar2(interp_, "argc", nullptr, "0", TCL_GLOBAL_ONLY);
  Tcl_SetVar2(interp_, "argv0", nullptr, "pelkor-xml", TCL_GLOBAL_ONLY);
  Tcl_SetVar2(interp_, "tcl_interactive", nullptr, "0", TCL_GLOBAL_ONLY);
  if (Tcl_Init(interp_) != TCL_OK || Tk_Init(interp_) != TCL_OK) {
    std::string message = text_of(Tcl_GetObjResult(interp_));
    Tcl_DeleteInterp(interp_);
    throw Failure(message);
  }
  // File names on this desktop are UTF-8 whatever the locale says; Tcl would otherwise read and
  // give back the pickers' names in the locale's encoding (Latin-1 under the C locale).
  Tcl_SetSystemEncoding(interp_, "utf-8");
  // `send` lets any client of the X display run scripts in this program.
  Tcl_DeleteCommand(interp_, "send");
  try {
    speak_hungarian();
  } catch (const Failure&) {
    Tcl_DeleteInterp(interp_);
    throw;
  }
}

// Tk's own boxes and pickers take their words from the message catalogue of the locale that
// msgcat read from LANG, which is English on a desktop without a Hungarian locale. Tk brings
// Hungarian (msgs/hu.msg); its "Mégsem" becomes the "Mégse" that the program's own buttons say.
void Interp::speak_hungarian() {
  call({"::msgcat::mclocale", "hu"});
  for (const auto& [english, hungarian] : {std::pair{"&Cancel", "Még&se"},
                                           std::pair{"Cancel", "Mégse"},
                                           std::pair{"cancel", "mégse"}}) {
    // msgcat files a translation under the namespace it is called from: Tk's is ::tk.
    call({"namespace", "inscope", "::tk", "::msgcat::mcset", "hu", english, hungarian});
  }
}

Interp::~Interp() { Tcl_DeleteInterp(interp_); }

std::string Interp::call(const std::vector<std::string>& words) {
  std::vector<Tcl_Obj*> objs;
  objs.reserve(words.size());
  for (const std::string& word : words) {
    objs.push_back(new_text_obj(word));
    Tcl_IncrRefCount(objs.back());
  }
  int code = Tcl_EvalObjv(interp_, static_cast<int>(objs.size()), objs.data(), TCL_EVAL_GLOBAL);
  for (Tcl_Obj* obj : objs) Tcl_DecrRefCount(obj);
  if (code != TCL_OK) fail();
  std::string result = text_of(Tcl_GetObjResult(interp_));
  Tcl_ResetResult(interp_);
  return result;
}

std::string Interp::get_var(const std::string& name) {
  Tcl_Obj* value =
      Tcl_GetVar2Ex(interp_, name.c_str(), nullptr, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
  if (value == nullptr) fail();
  // Copied out at once: the variable may change as soon as Tcl runs again.
  return text_of(value);
}

void Interp::set_var(const std::string& name, const std::string& value) {
  if (Tcl_SetVar2Ex(interp_, name.c_str(), nullptr, new_text_obj(value),
                    TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG) == nullptr) {
    fail();
  }
}

void Interp::fail() {
  std::string message = text_of(Tcl_GetObjResult(interp_));
  Tcl_ResetResult(interp_);
  throw Failure(message);
}

void run_event_loop() { Tk_MainLoop(); }

void finalize_tcl() { Tcl_Finalize(); }
