#ifndef PELKOR_CLI_CLI_UPLOAD_H_
#define PELKOR_CLI_CLI_UPLOAD_H_

#include <ostream>
#include <vector>

#include "cli/options.h"
#include "conversion/book_extraction.h"
#include "review/named_covers.h"

// --upload: the covers of the books that have one, under the names of the import file, onto the
// site. The covers are named before anything is written, so that a refusal changes nothing.
std::vector<NamedCover> covers_to_upload(const CliOptions& o, const Extraction& extraction);

// Connects, prints the plan, a line per file on a terminal, and the summary; failures go to
// `err`. Returns the exit code: success only when every cover is on the site. A failure to
// connect or to find the site is a Failure.
int upload_covers(const CliOptions& o, const std::vector<NamedCover>& covers, std::ostream& out,
                  std::ostream& err);

#endif  // PELKOR_CLI_CLI_UPLOAD_H_
