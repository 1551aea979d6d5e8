#include "cli/options.h"

#include <string_view>

namespace {

// The value of an option written as two arguments ("-o FILE"). It may start with '-'.
std::string next_value(const std::vector<std::string>& args, size_t& i, std::string_view name) {
  if (i + 1 >= args.size()) {
    throw UsageError("a(z) " + std::string(name) + " kapcsolóhoz érték kell.");
  }
  return args[++i];
}

void set_once(std::optional<std::string>& slot, std::string value, std::string_view name) {
  if (slot) throw UsageError("a(z) " + std::string(name) + " kapcsoló kétszer szerepel.");
  slot = std::move(value);
}

void check_combinations(const CliOptions& o, bool output_given, size_t operands) {
  if (o.tables) {
    if (o.check || o.report || o.covers_to || o.report_html || output_given) {
      throw UsageError("a --tables mellett nem adható meg más kapcsoló.");
    }
    if (operands == 0) throw UsageError("hiányzik a dokumentum.");
    if (operands > 2) throw UsageError("túl sok argumentum.");
    return;
  }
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
    if (operand.empty()) throw UsageError("a dokumentum és a képek mappája nem lehet üres.");
  }
}

}  // namespace

CliOptions parse_options(const std::vector<std::string>& args) {
  CliOptions o;
  std::optional<std::string> output;
  std::vector<std::string> operands;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg == "-" || !arg.starts_with("-")) {
      operands.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "-h" || arg == "--help") {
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
      set_once(output, arg.substr(9), "--output");
    } else if (arg.starts_with("-o") && !arg.starts_with("--")) {
      set_once(output, arg.substr(2), "--output");
    } else if (arg == "--covers-to") {
      set_once(o.covers_to, next_value(args, i, arg), "--covers-to");
    } else if (arg.starts_with("--covers-to=")) {
      set_once(o.covers_to, arg.substr(12), "--covers-to");
    } else if (arg == "--report-html") {
      set_once(o.report_html, next_value(args, i, arg), "--report-html");
    } else if (arg.starts_with("--report-html=")) {
      set_once(o.report_html, arg.substr(14), "--report-html");
    } else {
      throw UsageError("ismeretlen kapcsoló: " + arg);
    }
  }
  if (o.help || o.version) return o;
  check_combinations(o, output.has_value(), operands.size());
  check_not_empty(operands);
  if (output) o.output_file = *output;
  o.docx_path = operands[0];
  if (operands.size() > 1) o.image_folder = operands[1];
  return o;
}
