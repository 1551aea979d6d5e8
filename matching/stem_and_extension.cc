#include "matching/cover_matching.h"

StemAndExtension split_stem_extension(std::string_view name) {
  size_t last_stop = name.rfind('.');
  if (last_stop == std::string_view::npos) return {name, {}};
  // A name of leading full stops and text without one ("..jpg", ".hidden") has no extension.
  std::string_view before = name.substr(0, last_stop);
  if (before.find_first_not_of('.') == std::string_view::npos) return {name, {}};
  return {before, name.substr(last_stop)};
}
