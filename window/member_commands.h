#ifndef PELKOR_WINDOW_MEMBER_COMMANDS_H_
#define PELKOR_WINDOW_MEMBER_COMMANDS_H_

#include <tcl.h>

#include <exception>
#include <span>

#include "window/tcl_text.h"

// Member functions of a window object as Tcl commands, for the scripts of its buttons and
// bindings. Those scripts are bare command names and never hold user text.

// A Tcl command that runs `handler` of the object given as its client data. No exception may cross
// Tcl's C frames, so a failure becomes a Tcl error, which Tk reports as a background error.
template <class Owner, void (Owner::*handler)()>
int run_member(ClientData owner, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
  try {
    (static_cast<Owner*>(owner)->*handler)();
    return TCL_OK;
  } catch (const std::exception& failure) {
    Tcl_SetObjResult(interp, new_text_obj(failure.what()));
    return TCL_ERROR;
  }
}

struct MemberCommand {
  const char* name;
  Tcl_ObjCmdProc* proc;
};

inline void create_member_commands(Tcl_Interp* interp, std::span<const MemberCommand> commands,
                                   void* owner) {
  for (const MemberCommand& command : commands)
    Tcl_CreateObjCommand(interp, command.name, command.proc, owner, nullptr);
}

inline void delete_member_commands(Tcl_Interp* interp, std::span<const MemberCommand> commands) {
  for (const MemberCommand& command : commands) Tcl_DeleteCommand(interp, command.name);
}

#endif  // PELKOR_WINDOW_MEMBER_COMMANDS_H_
