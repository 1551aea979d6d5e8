#ifndef PELKOR_TESTING_PICTURE_FUZZ_INPUT_H_
#define PELKOR_TESTING_PICTURE_FUZZ_INPUT_H_

#include <string>

// What the picture fuzzer does with one cover file, shared with the test that replays its
// findings.
//
// Puts the file at `path` through what the two front ends do with a cover: the HTML page's
// embedded thumbnail (jpeg_thumbnail in the page's box) and the review window's preview
// (load_picture_fitting in its box). Checks what the picture layer promises: a whole picture
// that fits its box and a JPEG of it, or a Failure whose text is one of the reasons of
// pictures/picture_failures.h. A broken promise aborts, so that the fuzzer reports it like a
// crash; running out of memory is not caught. Gives a one-line summary.
std::string exercise_picture(const std::string& path);

#endif  // PELKOR_TESTING_PICTURE_FUZZ_INPUT_H_
