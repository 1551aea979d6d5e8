#ifndef PELKOR_TESTING_TEXTBOOK_GESTALT_H_
#define PELKOR_TESTING_TEXTBOOK_GESTALT_H_

#include <cstddef>
#include <string>

// The gestalt match count in its plainest form: every (i, j) is tried for the longest run free of
// popular characters, the run is widened, and both sides are matched recursively. Slow, and
// written apart from the fast form so that the two can be checked against each other.
size_t textbook_matching_characters(const std::string& a, const std::string& b);

#endif  // PELKOR_TESTING_TEXTBOOK_GESTALT_H_
