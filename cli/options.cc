/*
 * Turns the argument list into CliOptions in one pass and then checks that the result can be run;
 * each refusal is a UsageError. The loop sorts arguments into options and operands, and the checks
 * follow in a fixed order: combinations and operand count, upload options, empty operands. Only
 * after them are the operands copied into the result, because the count check guarantees that the
 * first one exists. Help and version skip these checks, but not the errors found in the loop
 * itself.
 */
#include "cli/options.h"

#include <string_view>

#include "base/failure.h"
#include "upload/site_address.h"
#include "upload/site_connection.h"

namespace {

// The value of an option written as two arguments ("-o FILE"). It may start with '-'.
std::string next_value(const std::vector<std::string>& args, size_t& i, std::string_view name) {
  // Moves the caller's index on to the value, so the loop does not read it again as an option or
  // operand. With "a", "b", "-o" the index is 2 and no argument 3 exists, so it throws, naming the
  // option as it was typed.
  if (i + 1 >= args.size()) {
    throw UsageError("a(z) " + std::string(name) + " kapcsolóhoz érték kell.");
  }
  return args[++i];
}

// Callers pass the long name for both spellings, so "-o x --output=y" is reported as --output. An
// empty value fills the slot too, and a second one after it is still refused.
void set_once(std::optional<std::string>& slot, std::string value, std::string_view name) {
  if (slot) throw UsageError("a(z) " + std::string(name) + " kapcsoló kétszer szerepel.");
  slot = std::move(value);
}

// How many connections an upload may open: a whole number from 1 to the most the upload takes.
void set_connections(std::optional<int>& slot, const std::string& value) {
  if (slot) throw UsageError("a(z) --connections kapcsoló kétszer szerepel.");
  int most = ConnectOptions::kMostConnections;
  int count = 0;
  // Digits only, so a sign or a blank is refused. The limit of two characters is checked before
  // std::stoi, which would throw on a number too large for an int; "07" passes as 7, "007" does
  // not.
  bool number = !value.empty() && value.size() <= 2 &&
                value.find_first_not_of("0123456789") == std::string::npos;
  if (number) count = std::stoi(value);
  if (!number || count < 1 || count > most) {
    throw UsageError("a(z) --connections értéke 1 és " + std::to_string(most) +
                     " közötti egész szám lehet, nem '" + value + "'.");
  }
  slot = count;
}

// What only an upload uses is refused without one; the address is read here, so that a mistyped
// one changes nothing.
void check_upload(const CliOptions& o) {
  // The order matters for the message only: when several of these are given without --upload, the
  // first in this list is named.
  const std::pair<bool, const char*> upload_only[] = {
      {o.password_file.has_value(), "--password-file"},
      {o.ca_file.has_value(), "--ca-file"},
      {o.connections.has_value(), "--connections"},
      {o.replace_changed, "--replace-changed"},
      {o.accept_new_host_key, "--accept-new-host-key"},
      {o.allow_plain_ftp, "--allow-plain-ftp"},
  };
  if (!o.upload) {
    for (const auto& [given, name] : upload_only) {
      if (given) {
        throw UsageError("a(z) " + std::string(name) + " csak a --upload mellett adható meg.");
      }
    }
    return;
  }
  SiteAddress address;
  try {
    // The parsed address serves only this check, and CliOptions keeps the text as given. A Failure
    // becomes a UsageError, so the caller sees a bad address like any other mistake on the command
    // line.
    address = parse_site_address(*o.upload);
  } catch (const Failure& failure) {
    throw UsageError(failure.what());
  }
  // The permission is needed for plain ftp only; giving it with another kind of address is no
  // error.
  if (address.protocol == Protocol::kFtp && !o.allow_plain_ftp) {
    throw UsageError("a titkosítatlan ftp:// cím csak az --allow-plain-ftp kapcsolóval adható meg, "
                     "mert a jelszó olvashatóan menne át a hálózaton; ha lehet, használd az "
                     "sftp:// vagy az ftps:// címet.");
  }
}

// Must run before operands[0] is read, because it is what refuses a command line without operands.
// output_given is passed separately, since output_file holds a default and cannot tell whether the
// option was used.
void check_combinations(const CliOptions& o, bool output_given, size_t operands) {
  if (o.tables) {
    if (o.check || o.report || o.covers_to || o.report_html || output_given || o.upload) {
      throw UsageError("a --tables mellett nem adható meg más kapcsoló.");
    }
    // With --tables the folder may be left out, so one or two operands will do.
    if (operands == 0) throw UsageError("hiányzik a dokumentum.");
    if (operands > 2) throw UsageError("túl sok argumentum.");
    return;
  }
  // --report and --report-html remain allowed with --check.
  if (o.check && (output_given || o.covers_to)) {
    throw UsageError("a --check nem ír fájlt, így a --output és a --covers-to nem adható meg vele.");
  }
  if (operands < 2) {
    throw UsageError(operands == 0 ? "hiányzik a dokumentum és a képek mappája."
                                   : "hiányzik a képek mappája.");
  }
  if (operands > 2) throw UsageError("túl sok argumentum.");
}

// As the window refuses empty fields, an empty operand is refused before anything is read.
void check_not_empty(const std::vector<std::string>& operands) {
  for (const std::string& operand : operands) {
    // Only a truly empty text is refused. A path of blanks passes, because paths are taken as
    // given.
    if (operand.empty()) throw UsageError("a dokumentum és a képek mappája nem lehet üres.");
  }
}

}  // namespace

CliOptions parse_options(const std::vector<std::string>& args) {
  CliOptions o;
  // Kept apart from o.output_file until the end, so that set_once() can notice a repetition and
  // the checks can see whether the option was given at all.
  std::optional<std::string> output;
  std::vector<std::string> operands;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is an operand, and so is an empty argument, which check_not_empty() refuses
    // later. After "--" even "--check" is taken as a path.
    if (options_ended || arg == "-" || !arg.starts_with("-")) {
      operands.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "-h" || arg == "--help") {
      // Only noted here. The loop goes on, so an unknown option later on the line is still
      // refused.
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--check") {
      o.check = true;
    } else if (arg == "--report") {
      o.report = true;
    } else if (arg == "--tables") {
      o.tables = true;
    } else if (arg == "-o" || arg == "--output") {
      set_once(output, next_value(args, i, arg), "--output");
    } else if (arg.starts_with("--output=")) {
      // The number is the length of the prefix with its '=', here nine characters; the other
      // options below follow the same pattern. The rest may be empty.
      set_once(output, arg.substr(9), "--output");
    } else if (arg.starts_with("-o") && !arg.starts_with("--")) {
      // The value glued to the short form: "-oki.xml" gives "ki.xml". A bare "-o" was already
      // handled above, so something always follows here.
      set_once(output, arg.substr(2), "--output");
    } else if (arg == "--covers-to") {
      set_once(o.covers_to, next_value(args, i, arg), "--covers-to");
    } else if (arg.starts_with("--covers-to=")) {
      set_once(o.covers_to, arg.substr(12), "--covers-to");
    } else if (arg == "--upload") {
      set_once(o.upload, next_value(args, i, arg), "--upload");
    } else if (arg.starts_with("--upload=")) {
      set_once(o.upload, arg.substr(9), "--upload");
    } else if (arg == "--password-file") {
      set_once(o.password_file, next_value(args, i, arg), "--password-file");
    } else if (arg.starts_with("--password-file=")) {
      set_once(o.password_file, arg.substr(16), "--password-file");
    } else if (arg == "--ca-file") {
      set_once(o.ca_file, next_value(args, i, arg), "--ca-file");
    } else if (arg.starts_with("--ca-file=")) {
      set_once(o.ca_file, arg.substr(10), "--ca-file");
    } else if (arg == "--connections") {
      set_connections(o.connections, next_value(args, i, arg));
    } else if (arg.starts_with("--connections=")) {
      set_connections(o.connections, arg.substr(14));
    } else if (arg == "--replace-changed") {
      o.replace_changed = true;
    } else if (arg == "--accept-new-host-key") {
      o.accept_new_host_key = true;
    } else if (arg == "--allow-plain-ftp") {
      o.allow_plain_ftp = true;
    } else if (arg == "--report-html") {
      set_once(o.report_html, next_value(args, i, arg), "--report-html");
    } else if (arg.starts_with("--report-html=")) {
      set_once(o.report_html, arg.substr(14), "--report-html");
    } else {
      throw UsageError("ismeretlen kapcsoló: " + arg);
    }
  }
  // Returns before the checks, so "-h" works without a document or a folder.
  if (o.help || o.version) return o;
  check_combinations(o, output.has_value(), operands.size());
  check_upload(o);
  check_not_empty(operands);
  // An empty name given with -o replaces the default as well, and is left for the writer to
  // refuse.
  if (output) o.output_file = *output;
  o.docx_path = operands[0];
  // Only --tables can get here with a single operand; image_folder then stays empty.
  if (operands.size() > 1) o.image_folder = operands[1];
  return o;
}
