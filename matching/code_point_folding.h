#ifndef PELKOR_MATCHING_CODE_POINT_FOLDING_H_
#define PELKOR_MATCHING_CODE_POINT_FOLDING_H_

#include <string>

// What folding and cleaning keep of a single character, worked out through ICU once per
// character and remembered.
//
// Both rules map a text character by character and keep only a few ASCII characters, so a text's
// result is the concatenation of its characters' results. Lower-casing depends on context only
// for the Greek final sigma, and decomposition reorders only combining marks; neither leaves
// anything that the rules keep.

// Full lower-case mapping, canonical decomposition, then a-z, 0-9 and the space.
void append_folded(char32_t c, std::string& out);

// Canonical decomposition, then A-Z, a-z, 0-9, '-', '_', ' ' and '.'.
void append_cleaned(char32_t c, std::string& out);

#endif  // PELKOR_MATCHING_CODE_POINT_FOLDING_H_
