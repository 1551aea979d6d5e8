/*
 * Works on a copy of the old document in the scratch folder, has LibreOffice save that copy as a
 * .docx, and judges the result by how the process ended and whether a .docx with content is there.
 * The format picks the extension, import filter and damage text through filter_of; run_office then
 * reports an OfficeRun, whose kinds of end become failures in the words of that format. The exit
 * status is weighed before the file, since a run that failed may still have left a .docx.
 */
#include "oldformats/office_conversion.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "base/failure.h"
#include "base/file_error.h"
#include "oldformats/office_process.h"

namespace fs = std::filesystem;

namespace {

// The filters are named, so that a file LibreOffice's detection would not take for the format
// is refused instead of being imported as plain text.
struct FormatFilter {
  const char* extension;
  const char* import_filter;
  const char* damaged;  // what a failed import most likely means
};

FormatFilter filter_of(DocumentFormat format) {
  if (format == DocumentFormat::kRtf) {
    return {"rtf", "Rich Text Format",
            "A LibreOffice nem tudta átalakítani a dokumentumot: a fájl sérült, vagy nem "
            "érvényes RTF."};
  }
  return {"doc", "MS Word 97",
          "A LibreOffice nem tudta átalakítani a dokumentumot: a fájl sérült, vagy nem "
          "érvényes Word 97-2003 dokumentum."};
}

std::string seconds_of(std::chrono::milliseconds limit) {
  // Rounds up to whole seconds, and to at least 1: 1500 ms gives (1500 + 999) / 1000 = 2, while 0
  // ms gives 0 and is raised to 1.
  return std::to_string(std::max<long long>(1, (limit.count() + 999) / 1000));
}

// False also when stat fails, so a missing .docx and an empty one count alike.
bool is_nonempty_file(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

}  // namespace

std::string convert_to_docx(const std::string& path, DocumentFormat format,
                            const std::string& program, const ScratchFolder& scratch,
                            std::chrono::milliseconds time_limit) {
  const FormatFilter filter = filter_of(format);
  const char* resave = words_of(format).resave;
  const std::string input = scratch.file(std::string("dokumentum.") + filter.extension);
  const std::string output = scratch.file("docx/dokumentum.docx");
  OfficeRun run;
  try {
    // Throws when the target already exists, so a scratch folder takes one document of each
    // extension.
    fs::copy_file(path, input);
    // Creates its own folders with std::filesystem too, so their errors reach the same catch as
    // those of the copy.
    run = run_office(program,
                     {std::string("--infilter=") + filter.import_filter, "--convert-to",
                      "docx:MS Word 2007 XML", "--outdir", scratch.file("docx"), input},
                     scratch, time_limit);
  } catch (const fs::filesystem_error& error) {
    throw document_failure(format, path,
                           "Az átalakításhoz szükséges ideiglenes fájlok nem hozhatók létre (" +
                               scratch.path() + "): " + file_error_cause(error.code().value()));
  }
  // The meaning of run.code depends on the end: an errno for kNotStarted, a signal number for
  // kSignalled, an exit status for kExited.
  switch (run.end) {
    case OfficeRun::End::kNotStarted:
      throw document_failure(format, path,
                             "A LibreOffice nem indítható el (" + program + "): " +
                                 file_error_cause(run.code));
    case OfficeRun::End::kTimedOut:
      throw document_failure(format, path,
                             "A LibreOffice " + seconds_of(time_limit) +
                                 " másodperc alatt sem alakította át a dokumentumot, ezért a "
                                 "program leállította.",
                             resave);
    case OfficeRun::End::kSignalled:
      throw document_failure(format, path,
                             "A LibreOffice átalakítás közben váratlanul leállt (jelzés: " +
                                 std::to_string(run.code) + ").",
                             resave);
    case OfficeRun::End::kExited:
      break;
  }
  // A document LibreOffice could not load ends it with 0 in Debian 12's LibreOffice 7.4 and with 1
  // in newer ones (Debian 13); any other status means that LibreOffice itself failed, whatever the
  // document.
  if (run.code != 0 && !(run.code == 1 && !is_nonempty_file(output))) {
    // Status 81 comes here with or without a .docx, status 1 only with a non-empty one.
    throw document_failure(format, path,
                           "A LibreOffice hibával állt le (kilépési kód: " +
                               std::to_string(run.code) + "), és nem alakította át a dokumentumot.",
                           resave);
  }
  if (!is_nonempty_file(output)) throw document_failure(format, path, filter.damaged, resave);
  return output;
}
