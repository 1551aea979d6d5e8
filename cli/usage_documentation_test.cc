// The options that --help lists are the options that the manual pages (English and Hungarian)
// and the bash completion offer: the same names, each with the same argument. The prose around
// them may differ; only the option lines are compared.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/usage.h"
#include "testing/test_paths.h"

namespace {

std::string read_source_file(const std::string& relative_path) {
  std::ifstream in(source_dir() + "/" + relative_path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + relative_path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The option lines of the help, as "-o, --output FÁJL": an option line is indented by two
// blanks (with a short form) or six (without); its explanation follows after two blanks or
// more, or on the lines below, indented further.
std::set<std::string> help_options() {
  std::set<std::string> options;
  for (const std::string& line : lines_of(help_text())) {
    if (!line.starts_with("  -") && !line.starts_with("      --")) continue;
    std::string option = line.substr(line.find('-'));
    options.insert(option.substr(0, option.find("  ")));
  }
  return options;
}

// The tag lines of the .TP paragraphs in the manual page's section `section`, with the font
// changes dropped and "\-" written as "-"; each argument is translated through `arguments`.
using Translations = std::vector<std::pair<std::string, std::string>>;

std::set<std::string> manual_options(const std::string& relative_path, const std::string& section,
                                     const Translations& arguments) {
  std::set<std::string> options;
  std::vector<std::string> lines = lines_of(read_source_file(relative_path));
  bool in_section = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(".SH")) in_section = lines[i] == ".SH " + section;
    if (!in_section || lines[i] != ".TP" || i + 1 == lines.size()) continue;
    std::string tag = lines[i + 1];
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"}) replace_all(tag, font, "");
    replace_all(tag, "\\-", "-");
    for (const auto& [from, to] : arguments) replace_all(tag, from, to);
    options.insert(tag);
  }
  return options;
}

// The option names alone, from lines such as "-o, --output FÁJL".
std::set<std::string> names_of(const std::set<std::string>& options) {
  std::set<std::string> names;
  for (const std::string& option : options) {
    std::istringstream words(option);
    for (std::string word; words >> word;) {
      if (word.back() == ',') word.pop_back();
      if (word.starts_with("-")) names.insert(word);
    }
  }
  return names;
}

// The words of the completion's list of options, without the "=" that some carry.
std::set<std::string> completion_options() {
  std::string script = read_source_file("resources/completion/pelkor-xml-cli");
  const std::string start = "local options='";
  size_t from = script.find(start);
  if (from == std::string::npos) throw std::runtime_error("no option list in the completion");
  from += start.size();
  std::istringstream words(script.substr(from, script.find('\'', from) - from));
  std::set<std::string> names;
  for (std::string word; words >> word;) {
    if (word.back() == '=') word.pop_back();
    names.insert(word);
  }
  return names;
}

TEST(UsageDocumentation, HelpListsOptionLines) {
  std::set<std::string> options = help_options();
  EXPECT_TRUE(options.contains("-o, --output FÁJL"));
  EXPECT_TRUE(options.contains("--covers-to MAPPA"));
  EXPECT_TRUE(options.contains("--check"));
}

TEST(UsageDocumentation, ManualPagesListTheOptionsOfTheHelp) {
  struct Case {
    const char* page;
    const char* section;
    Translations arguments;  // the page's words for the arguments -> the help's
  } cases[] = {
      {"docs/man/pelkor-xml-cli.1", "OPTIONS", {{"FILE", "FÁJL"}, {"FOLDER", "MAPPA"}, {"ADDRESS", "CÍM"}, {"NUMBER", "SZÁM"}}},
      {"docs/man/hu/pelkor-xml-cli.1", "KAPCSOLÓK", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(manual_options(c.page, c.section, c.arguments), help_options());
  }
}

// The document formats the help names: every word of the form ".xyz" in the help's text.
std::set<std::string> dotted_extensions(const std::string& text) {
  std::set<std::string> extensions;
  for (size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + 1)) {
    size_t end = at + 1;
    while (end < text.size() && text[end] >= 'a' && text[end] <= 'z') ++end;
    if (end - at >= 4 && (end == text.size() || text[end] == ',' || text[end] == ')' ||
                          text[end] == ' ' || text[end] == '\n')) {
      extensions.insert(text.substr(at, end - at));
    }
  }
  return extensions;
}

TEST(UsageDocumentation, ManualPagesAndCompletionNameTheFormatsOfTheHelp) {
  std::string help = help_text();
  std::string document = help.substr(help.find("A DOKUMENTUM"));
  document = document.substr(0, document.find(';'));
  std::set<std::string> formats = dotted_extensions(document);
  EXPECT_EQ(formats, (std::set<std::string>{".docx", ".docm", ".dotx", ".odt", ".ott", ".fodt",
                                            ".doc", ".rtf"}));
  for (const char* page : {"docs/man/pelkor-xml-cli.1", "docs/man/hu/pelkor-xml-cli.1",
                           "docs/man/pelkor-xml.1", "docs/man/hu/pelkor-xml.1"}) {
    SCOPED_TRACE(page);
    // The page names the formats in one bracket, first of all .docx.
    std::string text = read_source_file(page);
    size_t from = text.find("(.docx");
    ASSERT_NE(from, std::string::npos);
    EXPECT_EQ(dotted_extensions(text.substr(from, text.find(')', from) + 1 - from)), formats);
  }
  // The completion offers documents of those extensions: _filedir '@(docx|docm|...)'.
  std::string script = read_source_file("resources/completion/pelkor-xml-cli");
  size_t from = script.find("_filedir '@(");
  ASSERT_NE(from, std::string::npos);
  from += 12;
  std::istringstream list(script.substr(from, script.find(')', from) - from));
  std::set<std::string> completed;
  for (std::string extension; std::getline(list, extension, '|');) completed.insert("." + extension);
  EXPECT_EQ(completed, formats);
}

TEST(UsageDocumentation, CompletionOffersTheOptionsOfTheHelp) {
  EXPECT_EQ(completion_options(), names_of(help_options()));
}

}  // namespace
