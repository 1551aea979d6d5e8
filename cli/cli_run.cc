#include "cli/cli_run.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "base/failure.h"
#include "cli/cli_upload.h"
#include "cli/options.h"
#include "cli/tables_json.h"
#include "cli/usage.h"
#include "conversion/book_extraction.h"
#include "conversion/conversion.h"
#include "oldformats/any_document.h"
#include "review/catalogue_review.h"
#include "review/cover_copies.h"
#include "review/doubt_warning.h"
#include "review/html_report.h"
#include "review/report.h"
#include "review/report_target.h"

namespace {

// The two lines of the window's summary box.
void print_summary(std::ostream& out, const std::string& output_file, size_t count) {
  out << "Sikeresen generálva: " << output_file << "\n" << count << " könyv feldolgozva.\n";
}

// The tables whose later rows are not read, and one line with the count of every kind of doubt,
// on standard error: a run that succeeds says so too, as the window's box does.
void print_doubts(const Extraction& extraction, std::ostream& err, bool with_tables = true) {
  std::string unread = with_tables ? unread_rows_text(extraction) : std::string();
  if (!unread.empty()) err << unread << "\n";
  std::string warning = doubt_warning(extraction);
  if (!warning.empty()) err << warning << "\n";
}

std::optional<std::string> written_output(const CliOptions& o) {
  if (o.check) return std::nullopt;
  return o.output_file;
}

// Refused before anything is read or written, so that a bad page path changes nothing.
void check_page_target(const CliOptions& o) {
  if (o.report_html) {
    check_report_target(*o.report_html, o.docx_path, o.image_folder, written_output(o));
  }
}

void write_page(const CliOptions& o, const Extraction& extraction, std::ostream& out) {
  if (!o.report_html) return;
  write_html_report(extraction,
                    {o.docx_path, o.image_folder, *o.report_html, written_output(o), o.check});
  out << "Borítójelentés: " << *o.report_html << "\n";
}

int run_tables(const CliOptions& o, std::ostream& out) {
  out << tables_json(read_any_document_tables(o.docx_path));
  return kExitSuccess;
}

// Every problem of the document, each with the text the window would show for it.
int run_check(const CliOptions& o, std::ostream& out, std::ostream& err) {
  check_page_target(o);
  Extraction extraction = extract_books(o.docx_path, o.image_folder, true);
  // The page is written whatever the problems: it is where they are easiest to see.
  write_page(o, extraction, out);
  if (o.report) out << report_text(extraction);
  if (extraction.problems.empty()) {
    out << no_problems_text(extraction.books.size()) << "\n";
  } else {
    err << problems_text(extraction.problems, extraction.problem_hints) << "\n";
  }
  print_doubts(extraction, err);
  int code = extraction.problems.empty() ? kExitSuccess : kExitFailure;
  // Nothing is written here, but the covers that were found may go onto the site.
  if (o.upload) code = std::max(code, upload_covers(o, covers_to_upload(o, extraction), out, err));
  return code;
}

// Below the failure of a run that was to write a page: where the page of a document with problems
// comes from.
const char kNoPageNote[] =
    "A HTML jelentés nem készült el, mert a futás hibával leállt. Hibás dokumentumról a "
    "--check --report-html FÁJL készít jelentést, minden hibával együtt.";

int run_conversion(const CliOptions& o, std::ostream& out, std::ostream& err, bool& page_written);

// A failed run writes no page; without a word, the librarian would look for it.
int run_conversion_telling_of_the_page(const CliOptions& o, std::ostream& out,
                                       std::ostream& err) {
  check_page_target(o);
  bool page_written = false;
  try {
    return run_conversion(o, out, err, page_written);
  } catch (const std::exception& failure) {
    if (!o.report_html || page_written) throw;
    throw Failure(std::string(failure.what()) + "\n" + kNoPageNote);
  }
}

int run_conversion(const CliOptions& o, std::ostream& out, std::ostream& err, bool& page_written) {
  // The copies and the upload are planned before the import file is written, so that a conflict
  // changes nothing.
  std::optional<CoverCopyPlan> plan;
  std::vector<NamedCover> uploads;
  Extraction extraction = convert_catalogue_in_detail(
      o.docx_path, o.image_folder, o.output_file, [&](const Extraction& e) {
        try {
          if (o.covers_to) plan = plan_cover_copies(e, o.image_folder, *o.covers_to);
          uploads = covers_to_upload(o, e);
        } catch (const Failure& failure) {
          throw Failure(std::string(failure.what()) + " Az XML fájl sem készült el.");
        }
      });
  if (plan) copy_covers(*plan);
  print_summary(out, o.output_file, extraction.books.size());
  if (plan) out << cover_copy_summary(*plan) << "\n";
  // Only a completed conversion has a page; a failed one leaves its text, as the window does.
  write_page(o, extraction, out);
  page_written = true;
  if (o.report) out << report_text(extraction);
  print_doubts(extraction, err, false);
  if (o.upload) return upload_covers(o, uploads, out, err);
  return kExitSuccess;
}

int run_options(const CliOptions& o, std::ostream& out, std::ostream& err) {
  if (o.help) {
    out << help_text();
    return kExitSuccess;
  }
  if (o.version) {
    out << version_text();
    return kExitSuccess;
  }
  if (o.tables) return run_tables(o, out);
  if (o.check) return run_check(o, out, err);
  return run_conversion_telling_of_the_page(o, out, err);
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  int code;
  try {
    code = run_options(parse_options(args), out, err);
  } catch (const UsageError& usage) {
    err << "pelkor-xml-cli: " << usage.what() << "\n" << short_usage();
    return kExitUsage;
  } catch (const std::exception& failure) {
    // Failure texts are shown unchanged, as the window shows them.
    out.flush();
    err << failure.what() << "\n";
    return kExitFailure;
  }
  // A full disk or a closed pipe behind standard output must not pass for success.
  if (!out.flush()) {
    err << "pelkor-xml-cli: a kimenet írása nem sikerült.\n";
    return kExitFailure;
  }
  return code;
}
