#ifndef PELKOR_WINDOW_TCL_INTERP_H_
#define PELKOR_WINDOW_TCL_INTERP_H_

#include <string>
#include <vector>

struct Tcl_Interp;

// A Tcl interpreter with Tk loaded and its root window ".". Every call is a list of words handed
// to Tcl_EvalObjv, so a word is never parsed as script: a path holding "[exec ...]" stays a path.
class Interp {
 public:
  // Throws Failure with Tcl's or Tk's text, e.g. when there is no display.
  Interp();
  ~Interp();
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  // Runs one command at global level and returns its result; throws Failure with the error text.
  std::string call(const std::vector<std::string>& words);

  // Global variables, read and written as whole values. Names are ASCII; values any text.
  std::string get_var(const std::string& name);
  void set_var(const std::string& name, const std::string& value);

  // For registering commands; only window/ sees Tcl itself.
  Tcl_Interp* raw() { return interp_; }

 private:
  [[noreturn]] void fail();
  void speak_hungarian();

  Tcl_Interp* interp_;
};

// Runs Tk's event loop until the root window is closed.
void run_event_loop();

// Releases Tcl's process-wide state at the end of the program, after every Interp is gone.
void finalize_tcl();

#endif  // PELKOR_WINDOW_TCL_INTERP_H_
