#ifndef PELKOR_WINDOW_SUCCESS_MESSAGE_H_
#define PELKOR_WINDOW_SUCCESS_MESSAGE_H_

#include <string>

#include "conversion/book_extraction.h"

// The text of the "Kész" box after a run wrote `output_name` (as typed) from `extraction`:
//
//   Sikeresen generálva: import.xml
//   12 könyv feldolgozva.
//   Figyelem: 1 kétes ISBN – nézd át ...        (a run with doubts only)
//   Mappa: /home/anna/konyvtar                  (a relative name only)
//
// The warning is the third line, right below the count it qualifies, so that a run with doubts
// never reads like a clean one. A relative name is resolved against the current working
// directory, which the user of a window does not see; the folder line says where the file went.
std::string success_message(const std::string& output_name, const Extraction& extraction);

#endif  // PELKOR_WINDOW_SUCCESS_MESSAGE_H_
