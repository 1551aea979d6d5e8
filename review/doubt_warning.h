#ifndef PELKOR_REVIEW_DOUBT_WARNING_H_
#define PELKOR_REVIEW_DOUBT_WARNING_H_

#include <string>

#include "conversion/book_extraction.h"

// A conversion that succeeds can still carry books worth a second look: a doubtful ISBN, a weak
// cover match, several ISBN markers in a description, one ISBN for two books, one picture for
// several books, several pictures that fit one title, a table whose
// later rows are not read. This is the one line that says so after a successful run, in the
// window's "Kész" box and on the command line's standard error: "Figyelem: " with the count of
// each kind, ending with where to look. Empty when the run has no doubt, so that a clean run's
// message stays as it was. A run that found no book at all says that instead.
std::string doubt_warning(const Extraction& extraction);

#endif  // PELKOR_REVIEW_DOUBT_WARNING_H_
