#include "window/photo_fill.h"

#include <tcl.h>
#include <tk.h>

#include "base/failure.h"
#include "window/tcl_interp.h"
#include "window/tcl_text.h"

namespace {

[[noreturn]] void fail(Tcl_Interp* interp) {
  std::string message = text_of(Tcl_GetObjResult(interp));
  Tcl_ResetResult(interp);
  throw Failure(message);
}

}  // namespace

void fill_photo(Interp& interp, const std::string& photo, const Picture& picture) {
  Tcl_Interp* tcl = interp.raw();
  Tk_PhotoHandle handle = Tk_FindPhoto(tcl, photo.c_str());
  if (handle == nullptr) throw Failure("nincs ilyen kép: " + photo);
  if (picture.width <= 0 || picture.height <= 0) {
    // A photo never shrinks to nothing by itself; made anew under its name it is empty, and the
    // widgets that show it show the new one.
    interp.call({"image", "create", "photo", photo});
    return;
  }
  Tk_PhotoBlank(handle);
  if (picture.rgb.size() < static_cast<size_t>(picture.width) * picture.height * 3) {
    throw Failure("a kép képpontjai hiányoznak");
  }
  if (Tk_PhotoSetSize(tcl, handle, picture.width, picture.height) != TCL_OK) fail(tcl);
  Tk_PhotoImageBlock block;
  block.pixelPtr = const_cast<unsigned char*>(picture.rgb.data());
  block.width = picture.width;
  block.height = picture.height;
  block.pitch = picture.width * 3;
  block.pixelSize = 3;
  // An alpha offset beyond the pixel tells Tk that the block has no alpha: every pixel is opaque.
  block.offset[0] = 0;
  block.offset[1] = 1;
  block.offset[2] = 2;
  block.offset[3] = 3;
  if (Tk_PhotoPutBlock(tcl, handle, &block, 0, 0, picture.width, picture.height,
                       TK_PHOTO_COMPOSITE_SET) != TCL_OK) {
    fail(tcl);
  }
}
