/*
 * Rates two texts by twice their matched characters over their combined length: 3 matched of 8
 * give 0.75.
 */
#include "matching/cover_matching.h"

#include "matching/gestalt_matcher.h"

size_t matching_characters(std::string_view a, std::string_view b) {
  GestaltMatcher matcher;
  matcher.set_second(b);
  return matcher.matching_characters(a);
}

double similarity_ratio(std::string_view a, std::string_view b) {
  size_t total = a.size() + b.size();
  // Two empty texts would divide 0 by 0.
  if (total == 0) return 1.0;
  return 2.0 * static_cast<double>(matching_characters(a, b)) / static_cast<double>(total);
}
