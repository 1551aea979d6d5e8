// pelkor-xml: the window program. The window is the whole program; see window/app.h.
#include <iostream>

#include "base/failure.h"
#include "window/app.h"
#include "window/tcl_interp.h"
#include "window/tk_desktop.h"

int main() {
  int status = 0;
  try {
    Interp root;
    TkDesktop desktop(root);
    App app(root, desktop);
    run_event_loop();
  } catch (const Failure& failure) {
    std::cerr << "pelkor-xml: " << failure.what() << "\n"
              << "Ablak nélkül a parancssori változat működik: pelkor-xml-cli\n";
    status = 1;
  }
  finalize_tcl();
  return status;
}
