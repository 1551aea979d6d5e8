#ifndef PELKOR_CLI_TABLES_JSON_H_
#define PELKOR_CLI_TABLES_JSON_H_

#include <string>
#include <string_view>
#include <vector>

#include "reader/table_visitor.h"

// A JSON string literal for UTF-8 text. Quotes, backslashes and control characters are escaped;
// so are U+2028, U+2029 and every character beyond the Basic Multilingual Plane (as a surrogate
// pair), so that no consumer needs more than the BMP. Other characters stay as UTF-8.
std::string json_string(std::string_view text);

// What the reader saw, for --tables: {"tables": [{"rows": [[cell, ...], ...]}, ...]}, one row
// per line, every cell's text exactly as read, untrimmed. Ends with a line feed.
std::string tables_json(const std::vector<Table>& tables);

#endif  // PELKOR_CLI_TABLES_JSON_H_
