/*
 * Builds a Word document's failure message and returns the Failure as a value, leaving the throw
 * to the caller.
 */
#include "reader/docx_failure.h"

const char kResaveAdvice[] =
    "Ha a Word meg tudja nyitni, mentsd el újra .docx formátumban, és próbáld újra.";

Failure docx_failure(const std::string& path, const std::string& cause,
                     const std::string& advice) {
  std::string message = "A Word dokumentum nem nyitható meg: " + path + "\n" + cause;
  // Without advice the message ends at the cause, with no trailing newline.
  if (!advice.empty()) message += "\n" + advice;
  return Failure(message);
}
