#ifndef PELKOR_BASE_SAME_CONTENTS_H_
#define PELKOR_BASE_SAME_CONTENTS_H_

#include <string>

// True when both paths name regular files (links followed) that can be read and hold the same
// bytes. Anything that cannot be read counts as different, so that a caller deciding whether two
// files may stand for one another errs on the side of keeping them apart.
bool same_file_contents(const std::string& a, const std::string& b);

#endif  // PELKOR_BASE_SAME_CONTENTS_H_
