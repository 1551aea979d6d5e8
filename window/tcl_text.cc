/*
 * Converts text each way through Tcl's "utf-8" encoding, passing explicit lengths and returning
 * copies, so the temporary buffers never outlive a call.
 */
#include "window/tcl_text.h"

#include <tcl.h>

namespace {

// Tcl keeps registered encodings alive itself; the handle only needs releasing after use.
class Utf8Encoding {
 public:
  Utf8Encoding() : encoding_(Tcl_GetEncoding(nullptr, "utf-8")) {}
  ~Utf8Encoding() { Tcl_FreeEncoding(encoding_); }
  // A copy would release the same handle twice.
  Utf8Encoding(const Utf8Encoding&) = delete;
  Utf8Encoding& operator=(const Utf8Encoding&) = delete;
  Tcl_Encoding get() const { return encoding_; }

 private:
  Tcl_Encoding encoding_;
};

}  // namespace

Tcl_Obj* new_text_obj(const std::string& utf8) {
  Utf8Encoding encoding;
  Tcl_DString internal;
  Tcl_ExternalToUtfDString(encoding.get(), utf8.data(), static_cast<int>(utf8.size()), &internal);
  // Copies the bytes, so the buffer can go; three bytes "a", NUL, "b" have become four here.
  Tcl_Obj* obj = Tcl_NewStringObj(Tcl_DStringValue(&internal), Tcl_DStringLength(&internal));
  Tcl_DStringFree(&internal);
  return obj;
}

std::string text_of(Tcl_Obj* obj) {
  int length = 0;
  // Points into the object's own string form, so `obj` must stay alive and unchanged until the
  // conversion is done.
  const char* internal = Tcl_GetStringFromObj(obj, &length);
  Utf8Encoding encoding;
  Tcl_DString external;
  Tcl_UtfToExternalDString(encoding.get(), internal, length, &external);
  std::string utf8(Tcl_DStringValue(&external), static_cast<size_t>(Tcl_DStringLength(&external)));
  Tcl_DStringFree(&external);
  return utf8;
}
