/*
 * Turns the text of an FTP directory listing into entries. parse_ftp_listing cuts the text into
 * lines and picks the parser by a line's first character: a digit means a DOS line, anything else
 * a Unix one. Both parsers split off the leading columns with words_of, then take the name from
 * the raw line by position, so that the blanks inside it survive. A line its parser cannot read
 * gives nullopt and is dropped without an error.
 */
#include "upload/ftp_listing.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

namespace {

struct Word {
  std::string_view text;
  size_t end;  // where it ends in the line
};

// Stops after count words, so the name behind the columns is not split; a line that runs out gives
// fewer. The views point into line and are never empty.
std::vector<Word> words_of(std::string_view line, size_t count) {
  std::vector<Word> words;
  size_t i = 0;
  while (words.size() < count) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == line.size()) break;
    size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    words.push_back({line.substr(start, i - start), i});
  }
  return words;
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::optional<uint64_t> number(std::string_view text) {
  uint64_t value = 0;
  // from_chars alone would take "12abc" as 12. A number too large for 64 bits gives nullopt
  // further down.
  if (!all_digits(text)) return std::nullopt;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  return value;
}

bool is_month(std::string_view text) {
  static const std::array<std::string_view, 12> kMonths = {
      "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  if (text.size() != 3) return false;
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view month : kMonths) {
    if (lower == month) return true;
  }
  return false;
}

// "14:02" or "2024".
bool is_time_or_year(std::string_view text) {
  if (text.size() == 4) return all_digits(text);
  size_t colon = text.find(':');
  return colon != std::string_view::npos && all_digits(text.substr(0, colon)) &&
         all_digits(text.substr(colon + 1));
}

// The line must not be empty; parse_ftp_listing skips empty ones.
std::optional<RemoteEntry> unix_entry(std::string_view line) {
  char type = line[0];
  if (std::string_view("-dlbcps").find(type) == std::string_view::npos) return std::nullopt;
  std::vector<Word> words = words_of(line, 9);
  // The size, the month, the day and the time or year, wherever the owner columns end.
  for (size_t month = 2; month + 2 < words.size(); ++month) {
    // Testing three words together keeps owner columns from passing for a date: a group named
    // "may" is followed by the size and then the month, which is no time or year. With owner and
    // group the month is word 5, without the group word 4.
    if (!is_month(words[month].text) || !all_digits(words[month + 1].text) ||
        !is_time_or_year(words[month + 2].text)) {
      continue;
    }
    std::optional<uint64_t> size = number(words[month - 1].text);
    // Just one blank parts the time from the name, and further ones belong to the name: "2024
    // ket" gives " ket".
    size_t name_start = words[month + 2].end + 1;
    if (!size || name_start >= line.size()) return std::nullopt;
    std::string_view name = line.substr(name_start);
    // Without an arrow find gives npos, and the whole name stays.
    if (type == 'l') name = name.substr(0, name.find(" -> "));
    return RemoteEntry{std::string(name), type == '-', *size, std::nullopt};
  }
  return std::nullopt;
}

std::optional<RemoteEntry> dos_entry(std::string_view line) {
  std::vector<Word> words = words_of(line, 3);
  if (words.size() < 3 || words[0].text.size() < 8 || words[0].text[2] != '-' ||
      !std::isdigit(static_cast<unsigned char>(words[1].text[0]))) {
    return std::nullopt;
  }
  // The padding after "<DIR>" is many blanks wide, so all of them are skipped, unlike in
  // unix_entry.
  size_t name_start = words[2].end;
  while (name_start < line.size() && line[name_start] == ' ') ++name_start;
  if (name_start >= line.size()) return std::nullopt;
  std::string name(line.substr(name_start));
  if (words[2].text == "<DIR>") return RemoteEntry{name, false, 0, std::nullopt};
  std::optional<uint64_t> size = number(words[2].text);
  if (!size) return std::nullopt;
  return RemoteEntry{name, true, *size, std::nullopt};
}

}  // namespace

std::vector<RemoteEntry> parse_ftp_listing(std::string_view listing) {
  std::vector<RemoteEntry> entries;
  while (!listing.empty()) {
    size_t end = listing.find('\n');
    std::string_view line = listing.substr(0, end);
    // The last line may lack its newline; the rest is then empty and the loop ends.
    listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    std::optional<RemoteEntry> entry =
        std::isdigit(static_cast<unsigned char>(line[0])) ? dos_entry(line) : unix_entry(line);
    if (entry && entry->name != "." && entry->name != "..") entries.push_back(std::move(*entry));
  }
  return entries;
}
