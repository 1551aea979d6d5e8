#ifndef PELKOR_UPLOAD_UPLOAD_TEXTS_H_
#define PELKOR_UPLOAD_UPLOAD_TEXTS_H_

#include <string>

#include "upload/cover_upload.h"

// What both front ends tell of an upload, in Hungarian, lines joined by line feeds with none at
// the end.

// Where the covers go and what will happen to each: how many are sent, how many are there
// already, and every name whose file on the site differs, with both sizes (and times, where the
// server keeps them).
std::string upload_plan_text(const SiteAddress& address, const UploadPlan& plan);

// The counts of a finished run: "Feltöltve: 3, már fent volt: 9, lecserélve: 0, sikertelen: 0.",
// or the one line that says nothing had to be sent; then what was left out and why.
std::string upload_summary_text(const UploadOutcome& outcome);

// The line of one file's progress: "[3/12] Az ajto.jpg 45%".
std::string upload_step_text(const UploadStep& step);

// The whole run's progress at that step: "Kész: 5/12 kép, az adatok 41%-a".
std::string upload_run_text(const UploadStep& step);

#endif  // PELKOR_UPLOAD_UPLOAD_TEXTS_H_
